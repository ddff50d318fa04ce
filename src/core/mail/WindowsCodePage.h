#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows code page numbers, as Outlook files name the encoding of their 8-bit texts.
namespace WindowsCodePage {

// The name under which this system decodes code page `number` ("windows-1251", "Shift_JIS",
// "KOI8-R", ...); nothing when it cannot.
std::optional<QByteArray> decoderName(quint32 number);

// The ANSI code page that Windows uses for a locale identifier (LCID): 1251 for Russian,
// 932 for Japanese, 1252 for the Western European languages and any language not listed.
quint32 ansiCodePageOfLocale(quint32 localeId);

// `bytes` decoded in code page `number`; without a usable code page, 8-bit text (UTF-8 when
// valid, otherwise windows-1252).
QString decode(QByteArrayView bytes, std::optional<quint32> number);

} // namespace WindowsCodePage
