#include "TextCodec.h"

#include "LineSpans.h"

#include <algorithm>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace TextCodec {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    // Counting costs an extra pass over the text but lets the list be allocated once.
    lines.reserve(LineSpans::count(text));
    LineSpans::forEach(text, [&](qsizetype start, qsizetype length) {
        lines.append(text.sliced(start, length).toString());
    });
    return lines;
}

namespace {

// Characters from which a text counts as large, and that its split gives back at a time.
constexpr qsizetype kLargeText = qsizetype(1) << 24;
// Bytes decoded at a time by decodeInPieces(): far below the size at which a decoder gives up.
constexpr qsizetype kDecodedPiece = qsizetype(8) << 20;

struct Span {
    qsizetype start;
    qsizetype length;
};

} // namespace

QStringList splitLines(QString &&text)
{
    // A shared text would be copied by every cut below.
    if (text.size() < kLargeText || !text.isDetached())
        return splitLines(QStringView(text));
    std::vector<Span> spans;
    LineSpans::forEach(QStringView(text), [&spans](qsizetype start, qsizetype length) {
        spans.push_back({start, length});
    });
    // From the last line to the first, each line is copied out and cut off the text, whose
    // memory shrinks (in place) each time another large part is cut. The first line keeps the
    // text's own memory.
    QStringList lines(static_cast<qsizetype>(spans.size()));
    qsizetype kept = text.size();
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        const Span span = spans[static_cast<size_t>(i)];
        lines[i] = QStringView(text).sliced(span.start, span.length).toString();
        text.truncate(span.start);
        if (kept - span.start >= kLargeText) {
            text.squeeze();
            kept = span.start;
        }
    }
    if (!spans.empty()) {
        text.truncate(spans.front().length);
        text.squeeze();
        lines[0] = std::move(text);
    }
    return lines;
}

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError() means something only after this
    // line; with "auto" nothing would be decoded yet.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeEightBit(QByteArrayView bytes)
{
    // A lone byte E9 is not valid UTF-8, so it ends up as "é" below.
    if (auto utf8 = decodeStrictUtf8(bytes))
        return *utf8;
    return *decodeCodePage(bytes, "windows-1252");
}

QString decodeWithByteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    return decodeEightBit(bytes);
}

QString decodeInPieces(QStringDecoder &decoder, QByteArrayView bytes)
{
    if (bytes.size() <= kDecodedPiece)
        return decoder.decode(bytes);
    // Decoded straight into the text, which grows by what a piece may need at most: no piece is
    // held as a text of its own. Reserved space that is never written takes no memory.
    QString text;
    text.reserve(bytes.size() + decoder.requiredSpace(kDecodedPiece));
    qsizetype length = 0;
    for (qsizetype at = 0; at < bytes.size(); at += kDecodedPiece) {
        const QByteArrayView piece = bytes.sliced(at, std::min(kDecodedPiece, bytes.size() - at));
        text.resize(length + decoder.requiredSpace(piece.size()));
        length = decoder.appendToBuffer(text.data() + length, piece) - text.constData();
    }
    text.resize(length);
    return text;
}

std::optional<QString> decodeCodePage(QByteArrayView bytes, const char *codePageName)
{
    // A code page of several bytes a character is cut between pieces: the decoder then keeps
    // what a piece ends with for the next.
    QStringDecoder decoder(codePageName, bytes.size() > kDecodedPiece
                                             ? QStringDecoder::Flag::Default
                                             : QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    return decodeInPieces(decoder, bytes);
}

QByteArray encodeForTextFile(QStringView text)
{
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

QByteArray joinCrLf(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encodeForTextFile(text);
}

} // namespace TextCodec
