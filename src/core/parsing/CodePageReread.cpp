/*
 * Decodes the bytes of a MIME message again in a code page chosen by reseller, charset and
 * transfer encoding, and replaces the message's lines. applicable() collects the candidates and
 * apply() uses one of them. An empty result means success or nothing to do; a name is the code
 * page that failed, with the lines left as they were.
 */
#include "CodePageReread.h"

#include "common/TextCodec.h"

QList<CodePageReread::CodePage> CodePageReread::applicable(Reseller reseller,
                                                           const LoadedMessage &message)
{
    QList<CodePage> rereads;
    const QString &charset = message.charset;
    const QString &encoding = message.transferEncoding;
    if (reseller == Reseller::AllSoft && encoding.isEmpty())
        rereads << CodePage::Windows1251;
    if (reseller != Reseller::SoftKey)
        return rereads;
    // Without its first letter the name matches both "Windows-1251" and "windows-1251".
    if (charset.contains(QLatin1String("indows-1251")) &&
        encoding != QLatin1String("quoted-printable"))
        rereads << CodePage::Windows1251;
    if (charset.contains(QLatin1String("utf-8")))
        rereads << CodePage::Utf8;
    if (charset.contains(QLatin1String("koi8-r")) && encoding != QLatin1String("base64"))
        rereads << CodePage::Koi8R;
    return rereads;
}

std::optional<QString> CodePageReread::apply(Reseller reseller, LoadedMessage &message)
{
    if (message.format != LoadedMessage::Format::Mime)
        return std::nullopt;
    const QList<CodePage> rereads = applicable(reseller, message);
    if (rereads.isEmpty())
        return std::nullopt;
    // The last candidate wins: a charset text holding both "utf-8" and "koi8-r" is read as KOI8-R
    // unless the encoding is base64.
    const CodePage codePage = rereads.last();
    const std::optional<QString> text =
        codePage == CodePage::Utf8 ? TextCodec::decodeStrictUtf8(message.bytes).value_or(QString())
                                   : TextCodec::decodeCodePage(message.bytes, name(codePage));
    if (!text)
        return QString::fromLatin1(name(codePage));
    message.lines = TextCodec::splitLines(*text);
    return std::nullopt;
}

const char *CodePageReread::name(CodePage codePage)
{
    switch (codePage) {
    case CodePage::Windows1251:
        return "windows-1251";
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Koi8R:
        return "KOI8-R";
    }
    return "";
}
