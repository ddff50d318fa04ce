#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QStringList>

// The raw lines of a message: its file read again as strict UTF-8 (none when the bytes are not
// valid UTF-8; a leading byte-order mark is skipped). Only the lookup that replaces a value
// holding "?" reads them, and most messages never get there, so they are decoded from the file's
// bytes the first time they are asked for. A value is used by one thread at a time.
class RawLines {
public:
    RawLines() = default;
    // Lines given as they are (an Outlook file's raw lines are its message lines).
    RawLines(QStringList lines) : m_lines(std::move(lines)) {}

    // Lines to be decoded from `bytes` on first use; the bytes are shared, not copied.
    static RawLines decodedFrom(QByteArray bytes);

    // Decodes on the first call. The lookup writes prepared lines back through the first.
    QStringList &lines();
    const QStringList &lines() const;

    // Each line in turn, in pieces (CodePageText::forEachLinePiece): lines not yet decoded are
    // decoded a piece at a time and not kept, so that a report of a large file holds neither its
    // lines nor one whole line beside its bytes. A decoded line is one piece.
    void forEachPiece(const std::function<void(QStringView piece, bool endsLine)> &use) const;
    // The number of lines, found without decoding any.
    qsizetype size() const;

    bool operator==(const RawLines &other) const { return lines() == other.lines(); }

private:
    void decode() const;

    mutable QByteArray m_source;
    mutable std::optional<QStringList> m_lines;
};
