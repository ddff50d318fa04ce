#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the result grid shows them, in the text QDate::toString and QDateTime::toString give
// for these formats, written without parsing a format for every message.
namespace DateText {

// "yyyy-MM-dd".
QString day(QDate date);

// "yyyy-MM-dd hh:mm:ss".
QString dayAndTime(const QDateTime &dateTime);

} // namespace DateText
