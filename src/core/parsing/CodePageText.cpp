/*
 * Decodes bytes in a given code page and splits the text into lines. Bytes that cannot be decoded
 * give an empty list, with no separate sign of the failure.
 */
#include "CodePageText.h"

#include "common/TextCodec.h"

namespace CodePageText {

namespace {

std::optional<QString> decode(QByteArrayView bytes, CodePage codePage)
{
    switch (codePage) {
    case CodePage::Utf8:
        return TextCodec::decodeStrictUtf8(bytes);
    case CodePage::Windows1251:
        return TextCodec::decodeCodePage(bytes, "windows-1251");
    case CodePage::Koi8R:
        return TextCodec::decodeCodePage(bytes, "KOI8-R");
    }
    // Reached only by a value that has no case above.
    return std::nullopt;
}

} // namespace

QStringList lines(QByteArrayView bytes, CodePage codePage)
{
    const std::optional<QString> text = decode(bytes, codePage);
    return text ? TextCodec::splitLines(*text) : QStringList();
}

} // namespace CodePageText
