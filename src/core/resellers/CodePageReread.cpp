/*
 * Picks a code page from the reseller and the message's charset and transfer encoding, then
 * decodes the raw bytes again into the message lines.
 */
#include "CodePageReread.h"

QList<CodePage> CodePageReread::applicable(Reseller reseller, const LoadedMessage &message)
{
    QList<CodePage> rereads;
    const QString &charset = message.charset;
    const QString &encoding = message.transferEncoding;
    if (reseller == Reseller::AllSoft && encoding.isEmpty())
        rereads << CodePage::Windows1251;
    if (reseller != Reseller::SoftKey)
        return rereads;
    // Leaving out the first letter lets both "Windows-1251" and "windows-1251" match the
    // case-sensitive test.
    if (charset.contains(QLatin1String("indows-1251")) &&
        encoding != QLatin1String("quoted-printable"))
        rereads << CodePage::Windows1251;
    if (charset.contains(QLatin1String("utf-8")))
        rereads << CodePage::Utf8;
    if (charset.contains(QLatin1String("koi8-r")) && encoding != QLatin1String("base64"))
        rereads << CodePage::Koi8R;
    return rereads;
}

// No value means either that nothing applied or that the lines were replaced; only a returned name
// signals failure.
std::optional<QString> CodePageReread::apply(Reseller reseller, LoadedMessage &message)
{
    if (message.format != LoadedMessage::Format::Mime)
        return std::nullopt;
    const QList<CodePage> rereads = applicable(reseller, message);
    if (rereads.isEmpty())
        return std::nullopt;
    // Earlier re-reads would be overwritten, so only the last is checked for availability and
    // decoded: a SoftKey charset holding both "windows-1251" and "utf-8" is read as UTF-8.
    const CodePage codePage = rereads.last();
    if (!CodePageText::isAvailable(codePage))
        return QString::fromLatin1(CodePageText::name(codePage));
    message.lines = CodePageText::lines(message.bytes, codePage);
    return std::nullopt;
}
