/*
 * Compares the structure of an SQLite orders database with what an export needs, and adds the
 * message key where it is missing. The checks rest on two readers, one for field names and one for
 * unique indexes, which return nothing on a database error so that it is not mistaken for a
 * missing field or index. Changes are made in addMessageKey() alone, which expects the caller to
 * hold a transaction and ends by testing its own result with the same index reader.
 */
#include "OrdersSchema.h"

#include "OrdersFieldMap.h"
#include "SqlErrorText.h"

#include <optional>
#include <QSqlQuery>

namespace OrdersSchema {

namespace {

// Runs a query whose first parameter is the table name and whose second, if any, is `second`;
// nothing when it fails.
std::optional<QSqlQuery> queryOnTable(QSqlDatabase &database, const QString &sql, QString *cause,
                                      const QString &second = {})
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *cause = SqlErrorText::of(query.lastError());
        return std::nullopt;
    }
    query.bindValue(0, QString(OrdersFieldMap::table));
    if (!second.isNull())
        query.bindValue(1, second);
    if (!query.exec()) {
        *cause = SqlErrorText::of(query.lastError());
        return std::nullopt;
    }
    return query;
}

// The fields of MyOrders1; none when there is no such table.
std::optional<QStringList> presentFields(QSqlDatabase &database, QString *cause)
{
    auto query =
        queryOnTable(database, QStringLiteral("SELECT name FROM pragma_table_info(?)"), cause);
    if (!query)
        return std::nullopt;
    QStringList present;
    while (query->next())
        present << query->value(0).toString();
    return present;
}

QString checkFields(QSqlDatabase &database, const QStringList &needed)
{
    QString cause;
    const std::optional<QStringList> present = presentFields(database, &cause);
    if (!present)
        return cause;
    if (present->isEmpty())
        return QStringLiteral("the database has no table %1").arg(OrdersFieldMap::table);
    QStringList missing;
    for (const QString &field : needed) {
        if (!present->contains(field, Qt::CaseInsensitive)) // SQLite names ignore case
            missing << field;
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the table %1 has no field %2")
        .arg(OrdersFieldMap::table, missing.join(QStringLiteral(", ")));
}

// Whether a unique index without condition covers `field` alone; nothing on a database error.
std::optional<bool> hasUniqueIndex(QSqlDatabase &database, const QString &field, QString *cause)
{
    // The index must have exactly one column: a unique index on OrderID and a second field would
    // still let the same OrderID in twice. The first parameter is the table, the second the field,
    // compared without case as in checkFields().
    auto query = queryOnTable(database, QStringLiteral(R"(
        SELECT count(*) FROM pragma_index_list(?) AS list
        WHERE list."unique" = 1 AND list.partial = 0
          AND (SELECT count(*) FROM pragma_index_info(list.name)) = 1
          AND (SELECT name FROM pragma_index_info(list.name)) = ? COLLATE NOCASE)"),
                              cause, field);
    if (!query)
        return std::nullopt;
    return query->next() && query->value(0).toInt() > 0;
}

QString checkUnique(QSqlDatabase &database, const QString &field)
{
    // A partial index does not keep every value once, so it does not count.
    QString cause;
    const std::optional<bool> unique = hasUniqueIndex(database, field, &cause);
    if (!unique)
        return cause;
    if (*unique)
        return {};
    return QStringLiteral("the table %1 has no unique index on %2")
        .arg(OrdersFieldMap::table, field);
}

QString run(QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        return SqlErrorText::of(query.lastError());
    return {};
}

} // namespace

QString check(QSqlDatabase &database, const QStringList &fieldNames, bool messageKeys)
{
    const QString orderId(OrdersFieldMap::orderIdField);
    const QString messageKey(OrdersFieldMap::messageKeyField);
    // What every orders database needs comes first, then what an upgrade adds.
    QString cause = checkFields(database, fieldNames + QStringList{orderId});
    if (cause.isEmpty())
        cause = checkUnique(database, orderId);
    if (cause.isEmpty() && messageKeys)
        cause = checkFields(database, {messageKey});
    if (cause.isEmpty() && messageKeys)
        cause = checkUnique(database, messageKey);
    return cause;
}

std::optional<bool> lacksMessageKey(QSqlDatabase &database, QString *cause)
{
    const std::optional<QStringList> present = presentFields(database, cause);
    if (!present)
        return std::nullopt;
    // Without this test a missing table would count as one that lacks the field, and the user
    // would be offered an upgrade for it.
    if (present->isEmpty())
        return false;
    const QString messageKey(OrdersFieldMap::messageKeyField);
    if (!present->contains(messageKey, Qt::CaseInsensitive))
        return true;
    const std::optional<bool> unique = hasUniqueIndex(database, messageKey, cause);
    if (!unique)
        return std::nullopt;
    // A field without its unique index counts as lacking too; addMessageKey() then skips the ALTER
    // TABLE and creates just the index.
    return !*unique;
}

QString addMessageKey(QSqlDatabase &database)
{
    QString cause;
    const std::optional<QStringList> present = presentFields(database, &cause);
    if (!present)
        return cause;
    const QString table = QStringLiteral("\"%1\"").arg(OrdersFieldMap::table);
    const QString field = QStringLiteral("\"%1\"").arg(OrdersFieldMap::messageKeyField);
    // SQLite's ADD COLUMN has no IF NOT EXISTS, so the list decides. It also cannot add a UNIQUE
    // column, which is why the index is a statement of its own.
    if (!present->contains(QString(OrdersFieldMap::messageKeyField), Qt::CaseInsensitive)) {
        cause =
            run(database, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, field));
        if (!cause.isEmpty())
            return cause;
    }
    // NULLs never collide: rows stored without a message key keep it NULL.
    cause = run(database,
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_%2\" ON %3 (%4)")
                    .arg(OrdersFieldMap::table, OrdersFieldMap::messageKeyField, table, field));
    if (!cause.isEmpty())
        return cause;
    // IF NOT EXISTS goes by the index name, here MyOrders1_MessageKey: an index of that name over
    // other columns, or one that is not unique, would let the statement succeed without effect.
    return checkUnique(database, QString(OrdersFieldMap::messageKeyField));
}

} // namespace OrdersSchema
