/*
 * Formats dates by writing their digits straight into strings of known length, and leaves any year
 * that does not fit four digits to Qt.
 */
#include "DateText.h"

namespace DateText {

namespace {

// Years that take exactly four digits; the others go through Qt's formatting.
bool hasFourDigitYear(QDate date)
{
    // An invalid QDate has year 0, so it also goes to toString, which gives an empty text.
    return date.year() >= 1 && date.year() <= 9999;
}

QChar *putDigits(QChar *out, int value, int width)
{
    // Fills from the right and pads with zeros: 7 in width 2 gives "07".
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QLatin1Char(static_cast<char>('0' + value % 10));
    return out + width;
}

QChar *putDay(QChar *out, QDate date)
{
    out = putDigits(out, date.year(), 4);
    *out++ = QLatin1Char('-');
    out = putDigits(out, date.month(), 2);
    *out++ = QLatin1Char('-');
    return putDigits(out, date.day(), 2);
}

} // namespace

QString day(QDate date)
{
    if (!hasFourDigitYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // The text starts uninitialised, so all ten characters must be written: 4 + 1 + 2 + 1 + 2.
    QString text(10, Qt::Uninitialized);
    putDay(text.data(), date);
    return text;
}

QString dayAndTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    if (!hasFourDigitYear(date))
        return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QTime time = dateTime.time();
    // Ten characters for the day, one blank and eight for the time.
    QString text(19, Qt::Uninitialized);
    QChar *out = putDay(text.data(), date);
    *out++ = QLatin1Char(' ');
    out = putDigits(out, time.hour(), 2);
    *out++ = QLatin1Char(':');
    out = putDigits(out, time.minute(), 2);
    *out++ = QLatin1Char(':');
    putDigits(out, time.second(), 2);
    return text;
}

} // namespace DateText
