/*
 * Builds the extra row cells of a notification from the message date and, for one reseller, from
 * the subject as well.
 */
#include "ResellerCells.h"

#include "mail/LoadedMessage.h"
#include "SubjectOrderFields.h"
#include "text/DateText.h"

QList<ResellerCell> ResellerCells::forMessage(Reseller reseller, const QString &subject,
                                              const QDateTime &date)
{
    QList<ResellerCell> cells;
    // Shareit passes both conditions and gets three cells, with the date first; PayPro and AllSoft
    // get this one alone.
    if (reseller == Reseller::Shareit || reseller == Reseller::PayPro ||
        reseller == Reseller::AllSoft)
        cells.append({QStringLiteral("OrderDate"), 100, orderDate(date)});
    if (reseller == Reseller::Shareit) {
        cells.append(
            {QStringLiteral("OrderNumber"), 100, SubjectOrderFields::orderNumber(subject)});
        cells.append(
            {QStringLiteral("ProductName"), 200, SubjectOrderFields::productName(subject)});
    }
    return cells;
}

QString ResellerCells::orderDate(const QDateTime &date)
{
    // The substitution comes before formatting, so the cell holds a date text even for a message
    // without a readable date.
    const QDateTime known = date.isValid() ? date : LoadedMessage::zeroDate();
    return DateText::day(known.date());
}
