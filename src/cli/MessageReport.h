#pragma once

#include "parsing/LoadedMessage.h"

#include <QString>

// How "show" prints one loaded message file.
namespace MessageReport {

// A block of "Name: value" lines, then the message lines as they are, then an empty line.
QString text(const QString &file, const LoadedMessage &message);

// One JSON object on one line: file, format ("mime" or "msg"), from, subject, date (ISO 8601
// with offset; null for the zero date), charset, cte, ext, lines, raw_lines.
QString json(const QString &file, const LoadedMessage &message);

} // namespace MessageReport
