/*
 * Reads a SQLite database's own description to decide whether an export can write to it. check()
 * first compares the field names, which also finds out whether the table exists, and only then
 * looks for the unique index. Both steps send their SQL through queryOnTable(), and an empty text
 * means that the step passed.
 */
#include "OrdersSchema.h"

#include "OrdersFieldMap.h"
#include "SqlErrorText.h"

#include <optional>
#include <QSqlQuery>

namespace OrdersSchema {

namespace {

// Runs a query whose only parameter is the table name; nothing when it fails.
std::optional<QSqlQuery> queryOnTable(QSqlDatabase &database, const QString &sql, QString *cause)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *cause = SqlErrorText::of(query.lastError());
        return std::nullopt;
    }
    query.bindValue(0, QString(OrdersFieldMap::table));
    if (!query.exec()) {
        *cause = SqlErrorText::of(query.lastError());
        return std::nullopt;
    }
    return query;
}

QString checkFields(QSqlDatabase &database, const QStringList &needed)
{
    QString cause;
    auto query =
        queryOnTable(database, QStringLiteral("SELECT name FROM pragma_table_info(?)"), &cause);
    if (!query)
        return cause;
    QStringList present;
    while (query->next())
        present << query->value(0).toString();
    if (present.isEmpty())
        return QStringLiteral("the database has no table %1").arg(OrdersFieldMap::table);
    // The missing fields are gathered for one message: with Vendor and Total absent it ends in
    // "has no field Vendor, Total".
    QStringList missing;
    for (const QString &field : needed) {
        if (!present.contains(field, Qt::CaseInsensitive)) // SQLite names ignore case
            missing << field;
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the table %1 has no field %2")
        .arg(OrdersFieldMap::table, missing.join(QStringLiteral(", ")));
}

QString checkUniqueOrderId(QSqlDatabase &database)
{
    // A partial index does not serve as the conflict target of the insert, so it does not count.
    QString cause;
    // An index over OrderID and another field fails the count of 1, since it would let the same
    // OrderID in twice.
    auto query = queryOnTable(database, QStringLiteral(R"(
        SELECT count(*) FROM pragma_index_list(?) AS list
        WHERE list."unique" = 1 AND list.partial = 0
          AND (SELECT count(*) FROM pragma_index_info(list.name)) = 1
          AND (SELECT name FROM pragma_index_info(list.name)) = 'OrderID' COLLATE NOCASE)"),
                              &cause);
    if (!query)
        return cause;
    if (query->next() && query->value(0).toInt() > 0)
        return {};
    return QStringLiteral("the table %1 has no unique index on %2")
        .arg(OrdersFieldMap::table, OrdersFieldMap::orderIdField);
}

} // namespace

QString check(QSqlDatabase &database, const QStringList &fieldNames)
{
    QString cause =
        checkFields(database, fieldNames + QStringList{QString(OrdersFieldMap::orderIdField)});
    if (cause.isEmpty())
        cause = checkUniqueOrderId(database);
    return cause;
}

} // namespace OrdersSchema
