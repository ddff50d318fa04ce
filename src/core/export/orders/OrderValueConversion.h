#pragma once

#include <optional>
#include <QDate>
#include <QString>
#include <QStringView>

// Conversions of grid text into the typed fields of the orders database. Each returns the value,
// or nothing together with an error text that names the offending text.
namespace OrderValueConversion {

// True for a cell that holds no value: the empty text (also what a row reads under a column
// that was made after it) or "-", the cell of a field rule that matched no line. Such a cell is
// stored as NULL in a whole-number or date field and counts as empty in the order key.
bool isNoValue(QStringView text);

// Reads a signed 32-bit whole number: leading blanks (spaces), an optional "+" or "-", then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing else may
// follow, not even a blank; the empty text is no number. Decimal values must lie in the signed
// 32-bit range; hexadecimal digits give a 32-bit pattern (up to FFFFFFFF) read as two's
// complement, so "$FFFFFFFF" is -1.
std::optional<qint32> toInt32(QStringView text, QString *error = nullptr);

// Reads a "yyyy-mm-dd" order date: the year from characters 1 to 4, the month from 6 and 7, the
// day from 9 and 10, each read like toInt32(); a part that is missing or no number defaults to
// 1980, 1 and 1. Characters 5 and 8 are not looked at. Fails when the three numbers give no
// date of the years 1 to 9999.
std::optional<QDate> toDate(QStringView text, QString *error = nullptr);

// The stored form of a date, "yyyy-MM-dd 00:00:00" (midnight); `date` must be valid.
QString toStoredDate(const QDate &date);

} // namespace OrderValueConversion
