#pragma once

#include <optional>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What an orders database must offer before an export writes to it.
namespace OrdersSchema {

// Checks that the database has the table MyOrders1 with the given fields and OrderID, and a
// unique index on OrderID alone (which the duplicate test relies on); with `messageKeys` also
// MessageKey and a unique index on it alone. Returns the cause of the first failure ("the
// database has no table MyOrders1"), or the empty text.
QString check(QSqlDatabase &database, const QStringList &fieldNames, bool messageKeys);

// Whether the table MyOrders1 lacks MessageKey or its unique index (a database made before
// messages were recorded); false when there is no such table at all, which check() reports.
// Nothing, with `cause`, when the database cannot be read.
std::optional<bool> lacksMessageKey(QSqlDatabase &database, QString *cause);

// Adds MessageKey and its unique index to MyOrders1 where they are missing, inside the caller's
// transaction. Returns the cause of a failure, or the empty text.
QString addMessageKey(QSqlDatabase &database);

} // namespace OrdersSchema
