#include "MimeInput.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace MimeInput {

namespace {

// The header fields that GMime reads facts of LoadedMessage from: the sender, the subject, the
// date and the fields of the top-level part that MimeBody reads (its content type, transfer
// encoding and disposition); compared without regard to case. GMime reads none of these in the
// light of another field, MIME-Version included. The Message-ID is taken as written, without
// GMime.
constexpr std::array<QByteArrayView, 6> kReadFields{
    "From", "Subject", "Date", "Content-Type", "Content-Transfer-Encoding", "Content-Disposition"};

bool isRead(QByteArrayView name)
{
    return std::any_of(kReadFields.begin(), kReadFields.end(), [name](QByteArrayView read) {
        return name.compare(read, Qt::CaseInsensitive) == 0;
    });
}

// The line of `text` that starts at `from`, with its line break; empty at the end.
QByteArrayView lineAt(QByteArrayView text, qsizetype from)
{
    const qsizetype newline = text.indexOf('\n', from);
    return text.sliced(from, (newline < 0 ? text.size() : newline + 1) - from);
}

bool isBlank(QByteArrayView line)
{
    return line == "\n" || line == "\r\n";
}

// One field of the header block: its name and all of its lines.
struct Field {
    QByteArrayView name;
    QByteArrayView lines;
};

// The fields of the top-level header block and where the body starts (after the empty line);
// nothing when a line is no field or the block does not end.
struct HeaderBlock {
    std::vector<Field> fields;
    qsizetype bodyStart = 0;
};

std::optional<QByteArrayView> fieldName(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    const QByteArrayView name = line.first(colon);
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return std::nullopt;
    }
    return name;
}

std::optional<HeaderBlock> headerBlock(QByteArrayView message)
{
    HeaderBlock block;
    block.fields.reserve(32); // more than most blocks hold: one allocation
    qsizetype at = 0;
    while (at < message.size()) {
        const QByteArrayView line = lineAt(message, at);
        if (!line.endsWith('\n'))
            return std::nullopt; // the block does not end: no body
        if (isBlank(line)) {
            block.bodyStart = at + line.size();
            return block;
        }
        if (line.front() == ' ' || line.front() == '\t') {
            if (block.fields.empty())
                return std::nullopt;
            Field &field = block.fields.back();
            field.lines = QByteArrayView(field.lines.data(), field.lines.size() + line.size());
        } else {
            const std::optional<QByteArrayView> name = fieldName(line);
            if (!name)
                return std::nullopt;
            block.fields.push_back({*name, line});
        }
        at += line.size();
    }
    return std::nullopt;
}

// The value of a field, unfolded (its line breaks dropped, the blanks after them kept) and
// trimmed.
QByteArray unfoldedValue(const Field &field)
{
    QByteArray value;
    value.reserve(field.lines.size());
    for (char c : field.lines.sliced(field.name.size() + 1)) {
        if (c != '\r' && c != '\n')
            value += c;
    }
    return value.trimmed();
}

// The "boundary" parameter of a content type as plain text: a token or a quoted string without
// escapes. Empty when there is none or it is written otherwise (RFC 2231, escapes): the message
// is then parsed whole.
QByteArray boundaryParameter(QByteArrayView value)
{
    for (qsizetype semicolon = value.indexOf(';'); semicolon >= 0;
         semicolon = value.indexOf(';', semicolon + 1)) {
        const QByteArrayView parameter = value.sliced(semicolon + 1).trimmed();
        if (parameter.size() < 8 ||
            parameter.first(8).compare("boundary", Qt::CaseInsensitive) != 0)
            continue;
        QByteArrayView rest = parameter.sliced(8).trimmed();
        if (!rest.startsWith('='))
            return {}; // "boundary*", or no value
        rest = rest.sliced(1).trimmed();
        if (rest.startsWith('"')) {
            const qsizetype close = rest.indexOf('"', 1);
            const QByteArrayView quoted = rest.sliced(1, close < 0 ? 0 : close - 1);
            return close < 0 || quoted.contains('\\') ? QByteArray() : quoted.toByteArray();
        }
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != ';' && rest[end] != ' ' && rest[end] != '\t')
            ++end;
        return rest.first(end).toByteArray();
    }
    return {};
}

// The boundary of a top-level multipart, read from its only Content-Type field; empty otherwise.
// Read here without GMime: a boundary read wrongly only costs a parse of the whole message, as
// the reader checks what GMime made of the shortened one.
QByteArray multipartBoundary(const HeaderBlock &block)
{
    const Field *contentType = nullptr;
    for (const Field &field : block.fields) {
        if (field.name.compare("Content-Type", Qt::CaseInsensitive) != 0)
            continue;
        if (contentType)
            return {};
        contentType = &field;
    }
    if (!contentType)
        return {};
    const QByteArray value = unfoldedValue(*contentType);
    if (QByteArrayView(value)
            .first(std::min<qsizetype>(value.size(), 10))
            .compare("multipart/", Qt::CaseInsensitive) != 0)
        return {};
    return boundaryParameter(value);
}

// Whether `line` is a delimiter line of `boundary`: "--", the boundary, "--" for the last one,
// then nothing but blanks.
bool isDelimiter(QByteArrayView line, QByteArrayView boundary)
{
    if (!line.startsWith("--") || !line.sliced(2).startsWith(boundary))
        return false;
    QByteArrayView rest = line.sliced(2 + boundary.size());
    if (rest.startsWith("--"))
        rest = rest.sliced(2);
    for (char c : rest) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// Where the line after the first delimiter line of one of `boundaries` from `from` on starts; -1
// when there is none.
qsizetype afterDelimiter(QByteArrayView message, qsizetype from,
                         std::span<const QByteArray> boundaries)
{
    for (qsizetype at = from; at < message.size();) {
        const QByteArrayView line = lineAt(message, at);
        at += line.size();
        if (!line.startsWith("--"))
            continue;
        for (const QByteArray &boundary : boundaries) {
            if (isDelimiter(line, boundary))
                return at;
        }
    }
    return -1;
}

// Multiparts within multiparts that the cut follows; a deeper first leaf ends the cut at the end
// of the part that holds it.
constexpr size_t kNesting = 8;

// Where the bytes may end: after the delimiter line that ends the first leaf, the first part of
// the multipart, or of the multipart that is its first part, and so on (the delimiter of any of
// them ends it); the end of the message when a delimiter is missing.
qsizetype endOfFirstLeaf(QByteArrayView message, qsizetype bodyStart, const QByteArray &boundary)
{
    std::vector<QByteArray> boundaries{boundary};
    qsizetype at = bodyStart;
    while (true) {
        at = afterDelimiter(message, at, std::span(boundaries).last(1)); // the first part starts
        if (at < 0)
            return message.size();
        const std::optional<HeaderBlock> part = headerBlock(message.sliced(at));
        const QByteArray inner =
            part && boundaries.size() < kNesting ? multipartBoundary(*part) : QByteArray();
        if (inner.isEmpty()) {
            const qsizetype end = afterDelimiter(message, at, boundaries);
            return end < 0 ? message.size() : end;
        }
        boundaries.push_back(inner);
        at += part->bodyStart;
    }
}

} // namespace

Input essentials(QByteArrayView message, QByteArray &buffer)
{
    const std::optional<HeaderBlock> block = headerBlock(message);
    if (!block)
        return {message, -1, std::nullopt};
    Input input{message, -1, std::nullopt};
    const QByteArray boundary = multipartBoundary(*block);
    if (!boundary.isEmpty()) {
        const qsizetype end = endOfFirstLeaf(message, block->bodyStart, boundary);
        if (end < message.size()) {
            input.bytes = message.first(end);
            input.cutLine = message.first(end - 1).lastIndexOf('\n') + 1;
        }
    }
    if (input.bytes.size() > kFilterLimit || block->fields.empty())
        return input;
    const qsizetype blankLine = block->bodyStart - (message[block->bodyStart - 2] == '\r' ? 2 : 1);
    buffer.clear();
    for (const Field &field : block->fields) {
        if (isRead(field.name))
            buffer.append(field.lines);
        else if (!input.messageId && field.name.compare("Message-ID", Qt::CaseInsensitive) == 0)
            input.messageId = field.lines.sliced(field.name.size() + 1).toByteArray();
    }
    if (buffer.size() == blankLine)
        return input; // nothing left out
    const qsizetype dropped = blankLine - buffer.size();
    buffer.append(input.bytes.sliced(blankLine));
    if (input.cutLine >= 0)
        input.cutLine -= dropped;
    input.bytes = buffer;
    return input;
}

} // namespace MimeInput
