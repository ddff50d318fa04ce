#pragma once

#include <QString>
#include <QStringList>

// The stored form of the output-name history: items joined with ",". An item holding a comma or
// a double quote is enclosed in double quotes with its inner quotes doubled. An empty history is
// the empty text; a history of exactly one empty item is written as two double quotes.
namespace FileNameListFormat {

QString join(const QStringList &items);

// Splits at commas outside double quotes and removes the quoting; a comma at the very end adds a
// last, empty item.
QStringList split(const QString &text);

} // namespace FileNameListFormat
