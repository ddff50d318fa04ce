#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows in the text format of PostgreSQL's COPY: fields separated by a tab, a line feed after
// each row, NULL as \N, and backslash, tab, line feed and carriage return escaped; UTF-8.
namespace PostgresCopyText {

// Appends one row: `values` (a null QVariant is NULL), then `keys` (an empty key is NULL).
void appendRow(QByteArray &buffer, const QVariantList &values, const QStringList &keys);

// One field's text form.
void appendField(QByteArray &buffer, const QVariant &value);

} // namespace PostgresCopyText
