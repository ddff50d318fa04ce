/*
 * Reads the PostgreSQL catalog to judge the orders table and builds the table from the field map
 * when there is none. check() and state() both fetch the column names first and hand them to
 * lacking(), which compares them and then looks for the unique index; check() asks for the
 * caller's fields, state() for the whole map. create() runs the statements of definition() between
 * BEGIN and COMMIT and asks state() again when that fails. Causes travel as texts, and an empty
 * one means success.
 */
#include "PostgresOrdersSchema.h"

#include "OrdersFieldMap.h"
#include "PostgresConnection.h"

namespace PostgresOrdersSchema {

namespace {

using OrdersFieldMap::Kind;

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The quotes matter in to_regclass($1) as well: it reads its text like an SQL identifier and would
// fold a bare MyOrders1 to myorders1.
QString table()
{
    return quoted(QString(OrdersFieldMap::table));
}

// Left unquoted because the catalog query compares it with attname as a plain value; definition()
// adds the quotes where the name stands in SQL.
QString orderId()
{
    return QString(OrdersFieldMap::orderIdField);
}

QString typeOf(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("timestamp");
    case Kind::Int32:
        return QStringLiteral("integer");
    case Kind::Text:
    case Kind::SerialNumbers:
        break;
    }
    return QStringLiteral("text");
}

QStringList allFieldNames()
{
    QStringList names;
    for (const OrdersFieldMap::Field &field : OrdersFieldMap::fields())
        names << QString(field.name);
    return names;
}

// The columns of MyOrders1 as found through the search path; none when there is no such table.
QString columns(PostgresConnection &connection, QStringList *names)
{
    PostgresConnection::Rows rows;
    // to_regclass gives NULL for an unknown table, so a missing table yields no rows instead of an
    // error. System columns have numbers below 1, and dropped columns stay in the catalog, so both
    // are filtered out.
    const QString cause = connection.exec(
        QStringLiteral("SELECT attname FROM pg_catalog.pg_attribute "
                       "WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped"),
        {table()}, &rows);
    for (const QStringList &row : std::as_const(rows))
        names->append(row.value(0));
    return cause;
}

QString hasUniqueOrderId(PostgresConnection &connection, bool *found)
{
    PostgresConnection::Rows rows;
    // Counts just the indexes that make OrderID unique by itself. One on OrderID plus a second
    // column would let the same key in twice, and one with a condition would leave some rows
    // unguarded. indkey counts from 0, so indkey[0] is the first column.
    const QString cause = connection.exec(
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_index i "
                       "JOIN pg_catalog.pg_attribute a "
                       "  ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
                       "WHERE i.indrelid = to_regclass($1) AND i.indisunique AND i.indnatts = 1 "
                       "  AND i.indpred IS NULL AND i.indexprs IS NULL AND a.attname = $2"),
        {table(), orderId()}, &rows);
    *found = cause.isEmpty() && !rows.isEmpty() && rows.first().value(0).toInt() > 0;
    return cause;
}

// The cause that the table lacks some of `needed` or the index; empty when it has them all.
QString lacking(PostgresConnection &connection, const QStringList &present,
                const QStringList &needed)
{
    QStringList missing;
    // OrderID is added here because the callers' lists hold the other fields. The comparison is
    // case-sensitive: a column orderid does not count as OrderID. Missing names are gathered
    // first, so one message lists them together.
    for (const QString &field : needed + QStringList{orderId()}) {
        if (!present.contains(field))
            missing << field;
    }
    if (!missing.isEmpty()) {
        return QStringLiteral("the table %1 has no field %2")
            .arg(OrdersFieldMap::table, missing.join(QStringLiteral(", ")));
    }
    bool unique = false;
    // A query that fails is passed on as its own cause, so it is not mistaken for a missing index.
    if (QString cause = hasUniqueOrderId(connection, &unique); !cause.isEmpty())
        return cause;
    if (unique)
        return {};
    return QStringLiteral("the table %1 has no unique index on %2")
        .arg(OrdersFieldMap::table, OrdersFieldMap::orderIdField);
}

} // namespace

QString check(PostgresConnection &connection, const QStringList &fieldNames)
{
    QStringList present;
    if (QString cause = columns(connection, &present); !cause.isEmpty())
        return cause;
    if (present.isEmpty())
        return QStringLiteral("the database has no table %1").arg(OrdersFieldMap::table);
    return lacking(connection, present, fieldNames);
}

State state(PostgresConnection &connection, QString *cause)
{
    QStringList present;
    if (*cause = columns(connection, &present); !cause->isEmpty())
        return State::Unknown;
    // The query succeeded but found no columns; the cause stays empty, which tells this from
    // Unknown.
    if (present.isEmpty())
        return State::Missing;
    *cause = lacking(connection, present, allFieldNames());
    return cause->isEmpty() ? State::Complete : State::Different;
}

QStringList definition()
{
    // ID is not in the field map, so check() and state() do not ask for it. The server numbers it
    // and refuses an ordinary insert that supplies a value.
    QStringList columns{QStringLiteral("\"ID\" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
    for (const OrdersFieldMap::Field &field : OrdersFieldMap::fields())
        columns << quoted(QString(field.name)) + QLatin1Char(' ') + typeOf(field.kind);
    columns << quoted(orderId()) + QStringLiteral(" text");
    return {
        QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
            .arg(table(), columns.join(QStringLiteral(",\n    "))),
        // One record per order key; NULLs (rows without a key) never collide.
        QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
            .arg(quoted(QString(OrdersFieldMap::table) + QLatin1Char('_') + orderId()), table(),
                 quoted(orderId())),
    };
}

QString create(PostgresConnection &connection)
{
    QString cause = connection.exec(QStringLiteral("BEGIN"));
    for (const QString &statement : definition()) {
        // After a failure the server rejects further statements until the transaction ends, so the
        // rest are skipped and the first cause is kept.
        if (cause.isEmpty())
            cause = connection.exec(statement);
    }
    if (cause.isEmpty())
        cause = connection.exec(QStringLiteral("COMMIT"));
    else
        connection.exec(QStringLiteral("ROLLBACK"));
    if (cause.isEmpty())
        return {};
    // Another program may have made the table meanwhile: keep that one when it will do.
    QString ignored;
    // Example: two programs both find no table, the other commits first, and CREATE TABLE fails
    // here because the name is taken. If that table is complete the result is success; otherwise
    // the caller gets the original cause, not the one from this second look.
    return state(connection, &ignored) == State::Complete ? QString() : cause;
}

} // namespace PostgresOrdersSchema
