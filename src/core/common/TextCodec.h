#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

// Turning bytes into text and text into lines, the same way everywhere in the program.
namespace TextCodec {

// Splits at CR LF, a lone CR and a lone LF. A break at the very end adds no empty line;
// an empty text gives no lines.
QStringList splitLines(QStringView text);
// The same, for a text that is not needed afterwards: a large one gives its memory up line by
// line as its lines are made, so that splitting a message of a gigabyte does not hold it twice;
// a text of one line becomes that line without a copy.
QStringList splitLines(QString &&text);

// Strict UTF-8: nothing when any byte sequence is invalid. A leading byte-order mark is skipped.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);

// 8-bit text without a byte-order mark: UTF-8 when the bytes are valid UTF-8, otherwise
// windows-1252.
QString decodeEightBit(QByteArrayView bytes);

// Text that may start with a byte-order mark: UTF-8, UTF-16 LE or UTF-16 BE by the mark,
// otherwise as decodeEightBit. The mark is not part of the result.
QString decodeWithByteOrderMark(QByteArrayView bytes);

// `bytes` through `decoder`. Qt's decoders that go through ICU (every one but UTF-8, UTF-16,
// UTF-32 and Latin-1) give an empty text, and no error, for 512 MiB of bytes or more: a larger
// input is decoded in pieces, which is exact for a decoder that keeps its state between calls
// (not Stateless) and for any decoder of a code page whose characters are one byte each.
QString decodeInPieces(QStringDecoder &decoder, QByteArrayView bytes);

// A fixed code page by name ("windows-1251", "KOI8-R", "windows-1252"). A byte-order mark of that
// encoding is skipped. Nothing when the code page is unknown to this system.
std::optional<QString> decodeCodePage(QByteArrayView bytes, const char *codePageName);

// Text files the program writes: the locale's 8-bit encoding (UTF-8 here), no byte-order mark.
QByteArray encodeForTextFile(QStringView text);

// Joins lines, each ended with CR LF (the last one included), encoded as encodeForTextFile.
QByteArray joinCrLf(const QStringList &lines);

} // namespace TextCodec
