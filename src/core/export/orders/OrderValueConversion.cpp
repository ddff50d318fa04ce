#include "OrderValueConversion.h"

namespace OrderValueConversion {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = base;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// Skips a hexadecimal prefix at `pos`; returns true when there was one.
bool skipHexPrefix(QStringView text, qsizetype &pos)
{
    if (pos >= text.size())
        return false;
    const QChar c = text[pos];
    if (c == u'$' || c == u'x' || c == u'X') {
        ++pos;
        return true;
    }
    if (c == u'0' && pos + 1 < text.size() && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        pos += 2;
        return true;
    }
    return false;
}

// The magnitude of the digits from `pos` to the end, or nothing when one is no digit or the
// value passes `limit`.
std::optional<quint64> magnitude(QStringView digits, int base, quint64 limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<qint32> fail(QStringView text, QString *error)
{
    if (error)
        *error = QStringLiteral("'%1' is not a valid 32-bit whole number").arg(text);
    return std::nullopt;
}

} // namespace

bool isNoValue(QStringView text)
{
    return text.isEmpty() || text == u"-";
}

std::optional<qint32> toInt32(QStringView text, QString *error)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    const bool hex = skipHexPrefix(text, pos);
    // Decimal: up to 2^31 (only reachable as -2^31); hexadecimal: any 32-bit pattern.
    const quint64 limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    const std::optional<quint64> value = magnitude(text.mid(pos), hex ? 16 : 10, limit);
    if (!value || (!hex && !negative && *value == limit))
        return fail(text, error);
    const auto pattern = static_cast<quint32>(*value);
    const quint32 result = negative ? 0u - pattern : pattern;
    return static_cast<qint32>(result);
}

std::optional<QDate> toDate(QStringView text, QString *error)
{
    const auto part = [text](qsizetype from, qsizetype length, int fallback) {
        const QStringView piece = from < text.size() ? text.mid(from, length) : QStringView();
        return toInt32(piece).value_or(fallback);
    };
    const int year = part(0, 4, 1980);
    const int month = part(5, 2, 1);
    const int day = part(8, 2, 1);
    if (year >= 1 && year <= 9999 && QDate::isValid(year, month, day))
        return QDate(year, month, day);
    if (error) {
        // One pass, so that a "%2" in the text stays as it is.
        *error = QStringLiteral("'%1' is not a valid date (year %2, month %3, day %4)")
                     .arg(text.toString(), QString::number(year), QString::number(month),
                          QString::number(day));
    }
    return std::nullopt;
}

QString toStoredDate(const QDate &date)
{
    // Written digit by digit: QDate::toString() goes through the calendar and locale machinery,
    // which costs more than the rest of a row's conversion.
    QString text = QStringLiteral("0000-00-00 00:00:00");
    const auto put = [&text](qsizetype end, int value) {
        for (qsizetype at = end; value > 0; --at, value /= 10)
            text[at] = QChar(u'0' + value % 10);
    };
    put(3, date.year());
    put(6, date.month());
    put(9, date.day());
    return text;
}

} // namespace OrderValueConversion
