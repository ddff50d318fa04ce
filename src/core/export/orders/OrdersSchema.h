#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What an orders database must offer before an export writes to it.
namespace OrdersSchema {

// Checks that the database has the table MyOrders1 with the given fields and OrderID, and a
// unique index on OrderID alone (which the duplicate test relies on). Returns the cause of the
// first failure ("the database has no table MyOrders1"), or the empty text.
QString check(QSqlDatabase &database, const QStringList &fieldNames);

} // namespace OrdersSchema
