#include "MboxScanner.h"

#include <algorithm>
#include <QIODevice>
#include <string_view>

namespace {

// No envelope line is longer; a longer "From " line is text.
constexpr qint64 kMaxSeparatorLine = 1000;
// What is read of the line after a "From " line to tell a header field.
constexpr qint64 kHeaderProbe = 128;
// A first line longer than this is no envelope line: the file is no mbox.
constexpr qint64 kMaxFirstLine = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "Name:" at the start of `line`: printable characters other than ":", then ":".
bool isHeaderField(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] >= '!' && line[i] <= '~' && line[i] != ':')
        ++i;
    return i > 0 && i < line.size() && line[i] == ':';
}

// The time of day of an envelope's date, "h:mm:ss" or "hh:mm:ss".
bool holdsTime(QByteArrayView line)
{
    for (qsizetype i = 0; i + 6 < line.size(); ++i) {
        if (isDigit(line[i]) && line[i + 1] == ':' && isDigit(line[i + 2]) &&
            isDigit(line[i + 3]) && line[i + 4] == ':' && isDigit(line[i + 5]) &&
            isDigit(line[i + 6]))
            return true;
    }
    return false;
}

// A line break and "From " after it: where a separator line may begin.
constexpr std::string_view kSeparatorStart("\nFrom ");

// The first separator start in `bytes` at or after `from`, -1 when there is none. Searching for
// the line breaks with memchr and comparing what follows is several times faster here than a
// skip-table search: lines are short, and memchr is vectorised.
qsizetype findSeparatorStart(const QByteArray &bytes, qsizetype from)
{
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    if (from < 0 || size_t(from) >= text.size())
        return -1;
    const size_t found = text.find(kSeparatorStart, size_t(from));
    return found == std::string_view::npos ? -1 : qsizetype(found);
}

} // namespace

MboxScanner::MboxScanner(QIODevice &device, qsizetype chunkSize)
    : m_device(device), m_chunkSize(std::max<qsizetype>(chunkSize, 1))
{
}

bool MboxScanner::readChunk()
{
    if (m_atEnd)
        return false;
    const qsizetype filled = m_buffer.size();
    m_buffer.resize(filled + m_chunkSize);
    const qint64 got = m_device.read(m_buffer.data() + filled, m_chunkSize);
    m_buffer.resize(filled + std::max<qint64>(got, 0));
    if (got < 0)
        m_error = m_device.errorString();
    m_atEnd = got <= 0;
    return got > 0;
}

bool MboxScanner::fill(qint64 offset)
{
    while (end() < offset) {
        if (!readChunk())
            return false;
    }
    return true;
}

void MboxScanner::discardBefore(qint64 offset)
{
    if (offset <= m_base)
        return;
    m_buffer.remove(0, offset - m_base);
    m_base = offset;
}

qint64 MboxScanner::lineBreak(qint64 from, qint64 limit)
{
    qint64 searched = from;
    while (true) {
        const qsizetype found = m_buffer.indexOf('\n', searched - m_base);
        if (found >= 0)
            return m_base + found < from + limit ? m_base + found : -1;
        searched = end();
        if (searched >= from + limit || !readChunk())
            return -1;
    }
}

MboxScanner::Start MboxScanner::start()
{
    fill(5);
    if (!m_error.isEmpty())
        return Start::Failed;
    if (m_buffer.isEmpty())
        return Start::Empty;
    if (!m_buffer.startsWith("From "))
        return Start::NotAnMbox;
    const qint64 newline = lineBreak(0, kMaxFirstLine);
    if (!m_error.isEmpty())
        return Start::Failed;
    if (newline < 0 && !m_atEnd)
        return Start::NotAnMbox;
    m_messageStart = newline < 0 ? end() : newline + 1;
    m_searchFrom = m_messageStart - 1;
    return Start::Messages;
}

int MboxScanner::emptyLineBefore(qint64 lineStart) const
{
    // The line break at lineStart - 1 ends the line before; that line is empty when another
    // line break (or CR LF) comes right before it, inside the message.
    if (lineStart - 2 >= m_messageStart - 1 && lineStart - 2 >= m_base && at(lineStart - 2) == '\n')
        return 1;
    if (lineStart - 3 >= m_messageStart - 1 && lineStart - 3 >= m_base &&
        at(lineStart - 2) == '\r' && at(lineStart - 3) == '\n')
        return 2;
    return 0;
}

MboxScanner::Candidate MboxScanner::examine(qint64 lineStart)
{
    Candidate candidate;
    const qint64 newline = lineBreak(lineStart, kMaxSeparatorLine + kHeaderProbe);
    if (newline < 0 ? !m_atEnd || end() - lineStart > kMaxSeparatorLine
                    : newline - lineStart > kMaxSeparatorLine)
        return candidate;
    candidate.lineEnd = newline < 0 ? end() : newline + 1;
    fill(candidate.lineEnd + kHeaderProbe);
    const QByteArrayView buffer(m_buffer);
    const QByteArrayView line = buffer.sliced(lineStart - m_base, candidate.lineEnd - lineStart);
    const QByteArrayView next = buffer.sliced(candidate.lineEnd - m_base)
                                    .first(std::min(kHeaderProbe, end() - candidate.lineEnd));
    const int emptyLine = emptyLineBefore(lineStart);
    candidate.separator = isHeaderField(next) || (emptyLine > 0 && holdsTime(line));
    candidate.messageEnd = lineStart - emptyLine;
    return candidate;
}

std::optional<MboxScanner::Message> MboxScanner::last()
{
    m_done = true;
    if (!m_error.isEmpty())
        return std::nullopt;
    Message message{m_messageStart, 0, false};
    qint64 messageEnd = end();
    if (messageEnd > m_messageStart) {
        message.cutShort = at(messageEnd - 1) != '\n';
        // The empty line a mailbox puts after its last message (the line break before it may
        // be the separator line's own).
        if (!message.cutShort)
            messageEnd -= emptyLineBefore(messageEnd);
    }
    message.length = std::max<qint64>(messageEnd - m_messageStart, 0);
    m_messageStart = end();
    return message;
}

std::optional<MboxScanner::Message> MboxScanner::next()
{
    if (m_done)
        return std::nullopt;
    qint64 search = std::max(m_searchFrom, m_base);
    while (true) {
        const qsizetype hit = findSeparatorStart(m_buffer, search - m_base);
        if (hit < 0) {
            if (m_atEnd)
                return last();
            // A separator may begin in the last bytes; the three before them tell an empty line.
            search = std::max(search, end() - (qsizetype(kSeparatorStart.size()) - 1));
            discardBefore(search - 3);
            readChunk();
            continue;
        }
        const qint64 lineStart = m_base + hit + 1;
        const Candidate candidate = examine(lineStart);
        if (candidate.separator) {
            const Message message{m_messageStart, candidate.messageEnd - m_messageStart, false};
            m_messageStart = candidate.lineEnd;
            m_searchFrom = candidate.lineEnd - 1;
            return message;
        }
        search = lineStart;
    }
}
