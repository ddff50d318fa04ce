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

QString messageKey()
{
    return QString(OrdersFieldMap::messageKeyField);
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

QString hasUniqueIndex(PostgresConnection &connection, const QString &field, bool *found)
{
    PostgresConnection::Rows rows;
    const QString cause = connection.exec(
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_index i "
                       "JOIN pg_catalog.pg_attribute a "
                       "  ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
                       "WHERE i.indrelid = to_regclass($1) AND i.indisunique AND i.indnatts = 1 "
                       "  AND i.indpred IS NULL AND i.indexprs IS NULL AND a.attname = $2"),
        {table(), field}, &rows);
    *found = cause.isEmpty() && !rows.isEmpty() && rows.first().value(0).toInt() > 0;
    return cause;
}

// The cause that the table lacks some of `needed` or the unique index of one of them.
QString lacking(PostgresConnection &connection, const QStringList &present,
                const QStringList &needed, const QStringList &unique)
{
    QStringList missing;
    for (const QString &field : needed) {
        if (!present.contains(field))
            missing << field;
    }
    if (!missing.isEmpty()) {
        return QStringLiteral("the table %1 has no field %2")
            .arg(OrdersFieldMap::table, missing.join(QStringLiteral(", ")));
    }
    for (const QString &field : unique) {
        bool found = false;
        if (QString cause = hasUniqueIndex(connection, field, &found); !cause.isEmpty())
            return cause;
        if (!found)
            return QStringLiteral("the table %1 has no unique index on %2")
                .arg(OrdersFieldMap::table, field);
    }
    return {};
}

QStringList keyFields(bool messageKeys)
{
    return messageKeys ? QStringList{orderId(), messageKey()} : QStringList{orderId()};
}

// Runs `statements` in one transaction.
QString runInTransaction(PostgresConnection &connection, const QStringList &statements)
{
    QString cause = connection.exec(QStringLiteral("BEGIN"));
    for (const QString &statement : statements) {
        if (cause.isEmpty())
            cause = connection.exec(statement);
    }
    if (cause.isEmpty())
        cause = connection.exec(QStringLiteral("COMMIT"));
    else
        connection.exec(QStringLiteral("ROLLBACK"));
    return cause;
}

// One record per key; NULLs (rows without that key) never collide.
QString uniqueIndex(const QString &field, bool ifNotExists)
{
    return QStringLiteral("CREATE UNIQUE INDEX %1%2 ON %3 (%4)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
             quoted(QString(OrdersFieldMap::table) + QLatin1Char('_') + field), table(),
             quoted(field));
}

} // namespace

QString check(PostgresConnection &connection, const QStringList &fieldNames, bool messageKeys)
{
    QStringList present;
    if (QString cause = columns(connection, &present); !cause.isEmpty())
        return cause;
    if (present.isEmpty())
        return QStringLiteral("the database has no table %1").arg(OrdersFieldMap::table);
    // What every orders database needs comes first, then what an upgrade adds.
    const QStringList keys = keyFields(false);
    QString cause = lacking(connection, present, fieldNames + keys, keys);
    if (cause.isEmpty() && messageKeys)
        cause = lacking(connection, present, {messageKey()}, {messageKey()});
    return cause;
}

State state(PostgresConnection &connection, QString *cause)
{
    QStringList present;
    if (*cause = columns(connection, &present); !cause->isEmpty())
        return State::Unknown;
    if (present.isEmpty())
        return State::Missing;
    const QStringList keys = keyFields(false);
    *cause = lacking(connection, present, allFieldNames() + keys, keys);
    return cause->isEmpty() ? State::Complete : State::Different;
}

std::optional<bool> lacksMessageKey(PostgresConnection &connection, QString *cause)
{
    QStringList present;
    if (*cause = columns(connection, &present); !cause->isEmpty())
        return std::nullopt;
    if (present.isEmpty())
        return false;
    if (!present.contains(messageKey()))
        return true;
    bool unique = false;
    if (*cause = hasUniqueIndex(connection, messageKey(), &unique); !cause->isEmpty())
        return std::nullopt;
    return !unique;
}

QStringList definition()
{
    QStringList columns{QStringLiteral("\"ID\" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
    for (const OrdersFieldMap::Field &field : OrdersFieldMap::fields())
        columns << quoted(QString(field.name)) + QLatin1Char(' ') + typeOf(field.kind);
    columns << quoted(orderId()) + QStringLiteral(" text");
    columns << quoted(messageKey()) + QStringLiteral(" text");
    return {
        QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
            .arg(table(), columns.join(QStringLiteral(",\n    "))),
        uniqueIndex(orderId(), false),
        uniqueIndex(messageKey(), false),
    };
}

QString create(PostgresConnection &connection)
{
    const QString cause = runInTransaction(connection, definition());
    if (cause.isEmpty())
        return {};
    // Another program may have made the table meanwhile: keep that one when it will do.
    QString ignored;
    return state(connection, &ignored) == State::Complete ? QString() : cause;
}

QString upgrade(PostgresConnection &connection)
{
    const QString cause = runInTransaction(
        connection, {QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 text")
                         .arg(table(), quoted(messageKey())),
                     uniqueIndex(messageKey(), true)});
    if (cause.isEmpty())
        return {};
    // Another program may have upgraded it meanwhile.
    QString ignored;
    return lacksMessageKey(connection, &ignored) == std::optional<bool>(false) ? QString() : cause;
}

} // namespace PostgresOrdersSchema
