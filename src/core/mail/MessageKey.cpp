#include "MessageKey.h"

#include <QCryptographicHash>

namespace MessageKey {

namespace {

constexpr QByteArrayView kLineEnd("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

QByteArray fromMessageId(QByteArrayView written)
{
    QByteArray id;
    id.reserve(written.size());
    for (const char c : written) {
        if (c != '\r' && c != '\n') // a folded value is one line
            id.append(c);
    }
    qsizetype begin = 0;
    qsizetype end = id.size();
    while (begin < end && isBlank(id[begin]))
        ++begin;
    while (end > begin && isBlank(id[end - 1]))
        --end;
    if (end - begin >= 2 && id[begin] == '<' && id[end - 1] == '>') {
        ++begin;
        --end;
    }
    return id.sliced(begin, end - begin);
}

QByteArray digestOfMessage(QByteArrayView bytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Runs of bytes whose line ends are CR LF already go to the hash whole; each bare LF or CR
    // ends a run and is hashed as CR LF.
    qsizetype run = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        hash.addData(bytes.sliced(run, i - run));
        hash.addData(kLineEnd);
        run = i + 1;
    }
    // A last line without its line end is counted with one: a mailbox ends every message with
    // a line end, so the file and its copy in an mbox give one key.
    hash.addData(bytes.sliced(run));
    if (size > 0 && bytes[size - 1] != '\n' && bytes[size - 1] != '\r')
        hash.addData(kLineEnd);
    return hash.result().toHex();
}

QByteArray digestOfFile(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace MessageKey
