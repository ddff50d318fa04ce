#pragma once

#include "ResellerCell.h"
#include "rules/Reseller.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The cells taken from a reseller notification's header, in row order:
//  - "OrderDate" (100): for Shareit, PayPro and AllSoft, the message date as "yyyy-MM-dd"; an
//    unreadable date gives the zero date 1899-12-30;
//  - "OrderNumber" (100), then "ProductName" (200): for Shareit, from the subject.
// Other senders get no cells.
class ResellerCells {
public:
    static QList<ResellerCell> forMessage(Reseller reseller, const QString &subject,
                                          const QDateTime &date);

    static QString orderDate(const QDateTime &date);
};
