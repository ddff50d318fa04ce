#pragma once

#include "mail/LoadedMessage.h"
#include "rules/FieldValue.h"

#include <optional>
#include <QList>
#include <QString>

// How "show" prints one loaded message file.
namespace MessageReport {

// What the template rules yield for the message, when templates were given.
struct Fields {
    bool skipped = false; // a reseller's subject filter skips the message: no row, no field
    QList<FieldValue> values;
};

// A block of "Name: value" lines, then the message lines as they are; with `fields`, a "Fields:"
// line and one 'Name: "value"' line per field; then an empty line.
QString text(const QString &file, const LoadedMessage &message,
             const std::optional<Fields> &fields = std::nullopt);

// One JSON object on one line: file, format ("mime" or "msg"), from, subject, date (ISO 8601
// with offset; null for the zero date), charset, cte, ext, lines, raw_lines; with `fields`, also
// skipped (true or false) and fields, a list of [name, value] pairs in rule order.
QString json(const QString &file, const LoadedMessage &message,
             const std::optional<Fields> &fields = std::nullopt);

} // namespace MessageReport
