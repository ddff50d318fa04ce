#include "CodePageText.h"

#include "common/LineSpans.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <QStringDecoder>

namespace CodePageText {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");
// The bytes of a line decoded at a time when a line is handed out in pieces.
constexpr qsizetype kPieceBytes = 1 << 16;

// Each line is decoded on its own, straight from the bytes: CR and LF bytes are never part of a
// multi-byte sequence in these encodings. A byte-order mark inside the text stays a character.
constexpr QStringDecoder::Flags kLineFlags =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

QStringDecoder decoderFor(CodePage codePage, QStringDecoder::Flags flags = kLineFlags)
{
    if (codePage == CodePage::Utf8)
        return QStringDecoder(QStringDecoder::Utf8, flags);
    return QStringDecoder(name(codePage), flags);
}

// `bytes` without the byte-order mark of `codePage` at their start.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes, CodePage codePage)
{
    if (codePage == CodePage::Utf8 && bytes.startsWith(kUtf8ByteOrderMark))
        return bytes.sliced(kUtf8ByteOrderMark.size());
    return bytes;
}

} // namespace

const char *name(CodePage codePage)
{
    switch (codePage) {
    case CodePage::Windows1251:
        return "windows-1251";
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Utf8:
        break;
    }
    return "UTF-8";
}

bool isAvailable(CodePage codePage)
{
    return decoderFor(codePage).isValid();
}

QStringList lines(QByteArrayView bytes, CodePage codePage)
{
    bytes = withoutByteOrderMark(bytes, codePage);
    QStringDecoder decoder = decoderFor(codePage);
    QStringList lines;
    lines.reserve(LineSpans::count(bytes));
    bool valid = true;
    LineSpans::forEach(bytes, [&](qsizetype start, qsizetype length) {
        // Qt decodes UTF-8 itself, whatever the size; the single-byte code pages go through ICU.
        const QByteArrayView line = bytes.sliced(start, length);
        if (valid)
            lines.append(codePage == CodePage::Utf8 ? decoder.decode(line)
                                                    : TextCodec::decodeInPieces(decoder, line));
        valid = !decoder.hasError();
    });
    // Strict UTF-8: one invalid sequence anywhere and the file has no lines. The single-byte
    // code pages decode every byte.
    return valid ? lines : QStringList();
}

bool forEachLinePiece(QByteArrayView bytes, CodePage codePage,
                      const std::function<void(QStringView piece, bool endsLine)> &use)
{
    bytes = withoutByteOrderMark(bytes, codePage);
    // Checked whole first, as no line may be handed out before an invalid sequence shows.
    if (codePage == CodePage::Utf8 && !bytes.isValidUtf8())
        return false;
    // Not stateless: a character cut at the end of a piece is completed by the next one. Every
    // line is valid, so the decoder holds nothing between lines.
    QStringDecoder decoder = decoderFor(codePage, QStringDecoder::Flag::ConvertInitialBom);
    LineSpans::forEach(bytes, [&](qsizetype start, qsizetype length) {
        qsizetype at = start;
        const qsizetype end = start + length;
        do {
            const qsizetype pieceEnd = std::min(end, at + kPieceBytes);
            const QString piece = decoder.decode(bytes.sliced(at, pieceEnd - at));
            use(piece, pieceEnd == end);
            at = pieceEnd;
        } while (at < end);
    });
    return true;
}

qsizetype lineCount(QByteArrayView bytes, CodePage codePage)
{
    bytes = withoutByteOrderMark(bytes, codePage);
    if (codePage == CodePage::Utf8 && !bytes.isValidUtf8())
        return 0;
    return LineSpans::count(bytes);
}

} // namespace CodePageText
