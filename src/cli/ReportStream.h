#pragma once

#include <QStringView>

class QTextStream;

// Writing texts of any size to a report: a stream would copy a whole text into its buffer before
// encoding it, so a line of a gigabyte would be held twice more; these write it piece by piece.
namespace ReportStream {

// Writes `text` as it is.
void write(QTextStream &out, QStringView text);

// Writes `text` as a JSON string, quotes included, escaped as QJsonDocument escapes: '"' and
// '\' with a backslash, BS, FF, LF, CR and TAB as \b \f \n \r \t, every other character below
// U+0020 as \u00xx; everything else as it is.
void writeJsonString(QTextStream &out, QStringView text);

// Writes `text` escaped as writeJsonString() does, without the quotes: a piece of a JSON string
// that is written in several pieces. A piece must not end between the halves of a surrogate pair.
void writeJsonEscaped(QTextStream &out, QStringView text);

} // namespace ReportStream
