#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

class QIODevice;

// Finds the messages of an mbox file one after another, reading it once from front to back in
// chunks: whatever the size of the mailbox, it holds one chunk and a line or two. It gives each
// message as a byte range; the bytes themselves are read later, where the message is loaded.
//
// A message begins after a separator line, a line that begins with "From " (case and blank as
// written). The first line of the file is one. Any later "From " line is one when the line after
// it is a header field ("Name: ..."), or when an empty line comes before it and it holds the time
// of an envelope line ("From sender Sat Jan  3 01:05:34 1996"). So a line of a message's text
// that begins with "From " is a separator only when it looks like one both ways: an empty line
// before it and a time in it, or a header line after it. The empty line before a separator, and a
// last empty line at the end of the file, are the mailbox's own and belong to no message. Lines
// end with LF or CR LF.
class MboxScanner {
public:
    struct Message {
        qint64 offset = 0; // of its first byte, just after its separator line
        qint64 length = 0;
        // The last message, and the file does not end with a line break: it was cut short.
        bool cutShort = false;

        bool operator==(const Message &) const = default;
    };

    enum class Start {
        Messages,  // the file begins with a separator line: next() gives its messages
        Empty,     // the file holds no byte
        NotAnMbox, // the file does not begin with "From "
        Failed,    // the file could not be read: error()
    };

    static constexpr qsizetype kChunkSize = qsizetype(1) << 20;

    // Reads `device`, open for reading at its start; the device outlives the scanner.
    explicit MboxScanner(QIODevice &device, qsizetype chunkSize = kChunkSize);

    // Reads the first line. Call once, before next().
    Start start();
    // The next message; nothing after the last one, or when reading failed (error() then tells
    // why; the message being read when it failed is not given).
    std::optional<Message> next();
    // The bytes of the file before the next message: how far the scan has come.
    qint64 position() const { return m_messageStart; }
    // The device's reason when reading failed; empty otherwise.
    const QString &error() const { return m_error; }

private:
    // What the "From " line that starts at `lineStart` is.
    struct Candidate {
        bool separator = false;
        qint64 lineEnd = 0;    // after its line break
        qint64 messageEnd = 0; // where the message before it ends
    };

    Candidate examine(qint64 lineStart);
    std::optional<Message> last();
    // Reads until the buffer holds the bytes before `offset`, or the file ends; false when it
    // ended first.
    bool fill(qint64 offset);
    bool readChunk();
    void discardBefore(qint64 offset);
    qint64 end() const { return m_base + m_buffer.size(); }
    char at(qint64 offset) const { return m_buffer.at(offset - m_base); }
    // The line break at or after `from` within `limit` bytes; -1 when there is none.
    qint64 lineBreak(qint64 from, qint64 limit);
    // The empty line that ends right before `lineStart`: its length (1 for LF, 2 for CR LF), or
    // 0 when the line before is not empty or belongs to no message.
    int emptyLineBefore(qint64 lineStart) const;

    QIODevice &m_device;
    qsizetype m_chunkSize;
    QByteArray m_buffer;
    qint64 m_base = 0; // the file offset of m_buffer[0]
    bool m_atEnd = false;
    QString m_error;
    qint64 m_messageStart = 0;
    qint64 m_searchFrom = 0; // where the line break before the next candidate may be
    bool m_done = false;
};
