/*
 * Reads one byte range of a file and gives back either all of it or the reason it failed. read()
 * passes straight on to readHere(), which is built on POSIX calls on Unix and on QFile elsewhere.
 * Both variants open the file anew, keep nothing between calls and treat a range that runs past
 * the end as a failure, not as a shorter result.
 */
#include "FileRange.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace FileRange {

namespace {

QString cutShortReason()
{
    return QStringLiteral("The file ended before the message did: it changed while it was read.");
}

#ifdef Q_OS_UNIX

// The system's calls straight away: one open, the reads at the offset, one close. A mailbox of
// 100,000 messages is opened 100,000 times, so what QFile adds per file would show.
std::variant<QByteArray, QString> readHere(const QString &path, qint64 offset, qint64 length)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 filled = 0;
    QString failure;
    while (filled < length) {
        // pread may deliver less than asked, so each turn continues behind what has arrived: with
        // offset 1000 and length 100, a first read of 60 bytes is followed by a request for 40 at
        // 1060.
        const ssize_t got =
            ::pread(fd, bytes.data() + filled, size_t(length - filled), off_t(offset + filled));
        // A signal interrupted the call before it read anything: the same request is simply
        // repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = QString::fromLocal8Bit(std::strerror(errno));
        else if (got == 0)
            failure = cutShortReason();
        // Leaves the loop instead of returning, so that the descriptor is closed on failure as
        // well.
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (!failure.isEmpty())
        return failure;
    return bytes;
}

#else

std::variant<QByteArray, QString> readHere(const QString &path, qint64 offset, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(offset))
        return file.errorString();
    QByteArray bytes = file.read(length);
    // Checked before the size, so that a real read error keeps the system's text and is not
    // reported as a file cut short.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() < length)
        return cutShortReason();
    return bytes;
}

#endif

} // namespace

std::variant<QByteArray, QString> read(const QString &path, qint64 offset, qint64 length)
{
    return readHere(path, offset, length);
}

} // namespace FileRange
