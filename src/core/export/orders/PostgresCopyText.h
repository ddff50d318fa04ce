#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

// Rows in the text format of PostgreSQL's COPY: fields separated by a tab, a line feed after
// each row, NULL as \N, and backslash, tab, line feed and carriage return escaped; UTF-8.
namespace PostgresCopyText {

// Appends one row: `values` (a null QVariant is NULL), then `key` (empty: NULL).
void appendRow(QByteArray &buffer, const QVariantList &values, const QString &key);

// One field's text form.
void appendField(QByteArray &buffer, const QVariant &value);

} // namespace PostgresCopyText
