#include "CodePageText.h"

#include "common/LineSpans.h"

#include <QStringDecoder>

namespace CodePageText {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// Each line is decoded on its own, straight from the bytes: CR and LF bytes are never part of a
// multi-byte sequence in these encodings. A byte-order mark inside the text stays a character.
QStringDecoder decoderFor(CodePage codePage)
{
    constexpr auto flags =
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    if (codePage == CodePage::Utf8)
        return QStringDecoder(QStringDecoder::Utf8, flags);
    return QStringDecoder(name(codePage), flags);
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
    if (codePage == CodePage::Utf8 && bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    QStringDecoder decoder = decoderFor(codePage);
    QStringList lines;
    lines.reserve(LineSpans::count(bytes));
    bool valid = true;
    LineSpans::forEach(bytes, [&](qsizetype start, qsizetype length) {
        if (valid)
            lines.append(decoder.decode(bytes.sliced(start, length)));
        valid = !decoder.hasError();
    });
    // Strict UTF-8: one invalid sequence anywhere and the file has no lines. The single-byte
    // code pages decode every byte.
    return valid ? lines : QStringList();
}

bool forEachLine(QByteArrayView bytes, CodePage codePage,
                 const std::function<void(const QString &line)> &use)
{
    if (codePage == CodePage::Utf8 && bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    // Checked whole first, as no line may be handed out before an invalid sequence shows.
    if (codePage == CodePage::Utf8 && !bytes.isValidUtf8())
        return false;
    QStringDecoder decoder = decoderFor(codePage);
    LineSpans::forEach(bytes, [&](qsizetype start, qsizetype length) {
        use(decoder.decode(bytes.sliced(start, length)));
    });
    return true;
}

} // namespace CodePageText
