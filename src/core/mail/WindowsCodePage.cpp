/*
 * Turns Windows code page numbers and locale identifiers into something the text decoders
 * understand. decode() asks decoderName() for a name and hands it to TextCodec, falling back to
 * the 8-bit guess when a step gives nothing. ansiCodePageOfLocale() stands apart: it supplies a
 * number for texts whose locale is known but whose code page is not. The tables are constant, so
 * no state is shared between calls.
 */
#include "WindowsCodePage.h"

#include "common/TextCodec.h"

#include <array>
#include <QStringDecoder>
#include <utility>

namespace WindowsCodePage {

namespace {

// Code pages whose names do not follow the "windows-NNNN" pattern.
constexpr std::array<std::pair<quint32, const char *>, 22> kNamedCodePages{{
    {437, "IBM437"},        {850, "IBM850"},        {866, "IBM866"},        {936, "GBK"},
    {1200, "UTF-16LE"},     {1201, "UTF-16BE"},     {10000, "macintosh"},   {20127, "US-ASCII"},
    {20866, "KOI8-R"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"},  {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"},
    {50222, "ISO-2022-JP"}, {51932, "EUC-JP"},      {51949, "EUC-KR"},      {54936, "GB18030"},
    {65000, "UTF-7"},       {65001, "UTF-8"},
}};

// Primary language (the low 10 bits of an LCID) to ANSI code page, for the languages whose code
// page is not 1252.
constexpr std::array<std::pair<quint32, quint32>, 31> kLanguageCodePages{{
    {0x01, 1256}, {0x02, 1251}, {0x05, 1250}, {0x08, 1253}, {0x0D, 1255}, {0x0E, 1250},
    {0x11, 932},  {0x12, 949},  {0x15, 1250}, {0x18, 1250}, {0x19, 1251}, {0x1A, 1250},
    {0x1B, 1250}, {0x1C, 1250}, {0x1E, 874},  {0x1F, 1254}, {0x20, 1256}, {0x22, 1251},
    {0x23, 1251}, {0x24, 1250}, {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x29, 1256},
    {0x2A, 1258}, {0x2C, 1254}, {0x2F, 1251}, {0x3F, 1251}, {0x40, 1251}, {0x44, 1251},
    {0x50, 1251},
}};

// Chinese depends on the region: traditional script (Taiwan, Hong Kong, Macao) uses Big5.
constexpr quint32 kChineseLanguage = 0x04;
constexpr std::array<quint32, 3> kTraditionalChineseLocales{0x0404, 0x0C04, 0x1404};

// Asks Qt itself, since the set of encodings beyond the built-in ones depends on how Qt was built
// and on the system.
bool canDecode(const QByteArray &name)
{
    return QStringDecoder(name.constData()).isValid();
}

} // namespace

std::optional<QByteArray> decoderName(quint32 number)
{
    for (const auto &[page, name] : kNamedCodePages) {
        if (page == number)
            return QByteArray(name);
    }
    // Two spellings are tried because a decoder may know a page under just one of them: 932 is
    // looked up as "windows-932", then as "cp932".
    for (const char *prefix : {"windows-", "cp"}) {
        const QByteArray name = prefix + QByteArray::number(number);
        if (canDecode(name))
            return name;
    }
    return std::nullopt;
}

quint32 ansiCodePageOfLocale(quint32 localeId)
{
    // Drops the region and keeps the language: Russian 0x0419 becomes 0x19, which the table maps
    // to 1251. Portuguese 0x0816 becomes 0x16, which is not listed and ends at 1252.
    const quint32 language = localeId & 0x3FF;
    if (language == kChineseLanguage) {
        for (quint32 locale : kTraditionalChineseLocales) {
            // The low 16 bits hold language and region; the bits above them choose a sort order
            // and must not spoil the match. So 0x00030404 still compares as 0x0404 and gives 950,
            // while 0x0804 matches none and gives 936.
            if ((localeId & 0xFFFF) == locale)
                return 950;
        }
        return 936;
    }
    for (const auto &[lang, page] : kLanguageCodePages) {
        if (lang == language)
            return page;
    }
    return 1252;
}

QString decode(QByteArrayView bytes, std::optional<quint32> number)
{
    const std::optional<QByteArray> name = number ? decoderName(*number) : std::nullopt;
    if (!name)
        return TextCodec::decodeEightBit(bytes);
    if (const std::optional<QString> text = TextCodec::decodeCodePage(bytes, name->constData()))
        return *text;
    // Reached when the name was found but the codec gave no text: the bytes still come out as
    // readable 8-bit text instead of being lost.
    return TextCodec::decodeEightBit(bytes);
}

} // namespace WindowsCodePage
