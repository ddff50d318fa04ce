/*
 * Cuts the order number and the product name out of a subject, both behind the same test for an
 * order subject.
 */
#include "SubjectOrderFields.h"

bool SubjectOrderFields::namesAnOrder(const QString &subject)
{
    return subject.startsWith(QLatin1String("Order ")) &&
           (subject.contains(QLatin1String("No.")) || subject.contains(QLatin1Char('#')));
}

QString SubjectOrderFields::orderNumber(const QString &subject)
{
    if (!namesAnOrder(subject))
        return {};
    // 6 is the length of "Order ". "Order No. 55 - X" becomes "No. 55 - X", then " 55 - X", "55 -
    // X" and at last "55".
    QString number = subject.mid(6);
    number.remove(QLatin1String("No."));
    number.remove(QLatin1Char('#'));
    if (number.startsWith(QLatin1Char(' ')))
        number.remove(0, 1);
    const qsizetype blank = number.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        number.truncate(blank);
    return number;
}

QString SubjectOrderFields::productName(const QString &subject)
{
    if (!namesAnOrder(subject))
        return {};
    const qsizetype open = subject.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : subject.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return subject.sliced(open + 1, close - open - 1);
}
