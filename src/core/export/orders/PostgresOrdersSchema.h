#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class PostgresConnection;

// The table MyOrders1 in a PostgreSQL database: its check before an export and its creation.
// Names are those of OrdersFieldMap, quoted, so they keep their letter case.
namespace PostgresOrdersSchema {

// Checks that the table exists with the given fields and OrderID, and a unique index on OrderID
// alone, without condition; with `messageKeys` also MessageKey and such an index on it. Returns
// the cause of the first failure ("the database has no table MyOrders1"), or the empty text.
QString check(PostgresConnection &connection, const QStringList &fieldNames, bool messageKeys);

enum class State {
    Missing,   // no table MyOrders1: create() may make it
    Complete,  // every field of OrdersFieldMap, OrderID and its unique index (MessageKey aside)
    Different, // a table of that name without some of them
    Unknown,   // the database could not be asked; `cause` says why
};
State state(PostgresConnection &connection, QString *cause);

// Whether the table MyOrders1 lacks MessageKey or its unique index (a table made before messages
// were recorded): upgrade() adds them. False when there is no such table. Nothing, with `cause`,
// when the database could not be asked.
std::optional<bool> lacksMessageKey(PostgresConnection &connection, QString *cause);

// Makes the table with every field of OrdersFieldMap, a record number, OrderID and MessageKey,
// and their unique indexes, in one transaction. When another program makes it at the same
// moment, that table is kept. Returns the cause of a failure, or the empty text.
QString create(PostgresConnection &connection);

// Adds MessageKey and its unique index to the table, in one transaction; another
// program may do the same at the same moment. Returns the cause of a failure, or the empty text.
QString upgrade(PostgresConnection &connection);

// The statements that create() runs.
QStringList definition();

} // namespace PostgresOrdersSchema
