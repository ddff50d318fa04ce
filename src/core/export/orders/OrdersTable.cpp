/*
 * Looks up and appends records through two statements that prepare() builds once and later calls
 * reuse with new values, so prepare() must succeed before contains() or insert(). The last entry
 * of m_placeholders stands for OrderID; those before it follow the field names given to prepare(),
 * and the values of each insert() must come in that same order.
 */
#include "OrdersTable.h"

#include "OrdersFieldMap.h"
#include "OrdersSchema.h"
#include "SqlErrorText.h"

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Named placeholders (":v0", ":v1", ...): Qt binds them by a plain look-up, where binding by
// position formats a name for every value.
QString placeholder(qsizetype index)
{
    return QStringLiteral(":v%1").arg(index);
}

// The fields Vendor and Total give INSERT INTO "MyOrders1" ("Vendor", "Total", "OrderID") VALUES
// (:v0, :v1, :v2) ON CONFLICT ("OrderID") DO NOTHING.
QString insertStatement(const QStringList &fieldNames)
{
    QStringList names;
    for (const QString &name : fieldNames)
        names << quoted(name);
    const QString orderId = quoted(QString(OrdersFieldMap::orderIdField));
    names << orderId;
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << placeholder(i);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
        .arg(quoted(QString(OrdersFieldMap::table)), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")), orderId);
}

} // namespace

OrdersTable::OrdersTable(QSqlDatabase &database)
    : m_database(database), m_lookup(database), m_insert(database)
{
}

QString OrdersTable::prepare(const QStringList &fieldNames)
{
    if (QString cause = OrdersSchema::check(m_database, fieldNames); !cause.isEmpty())
        return cause;
    m_placeholders.clear();
    for (qsizetype i = 0; i <= fieldNames.size(); ++i) // the fields, then OrderID
        m_placeholders << placeholder(i);
    m_lookup.setForwardOnly(true);
    const QString lookup = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                               .arg(quoted(QString(OrdersFieldMap::table)),
                                    quoted(QString(OrdersFieldMap::orderIdField)));
    if (!m_lookup.prepare(lookup))
        return SqlErrorText::of(m_lookup.lastError());
    if (!m_insert.prepare(insertStatement(fieldNames)))
        return SqlErrorText::of(m_insert.lastError());
    return {};
}

std::optional<bool> OrdersTable::contains(const QString &key, QString *cause)
{
    m_lookup.bindValue(0, key);
    if (!m_lookup.exec()) {
        *cause = SqlErrorText::of(m_lookup.lastError());
        return std::nullopt;
    }
    const bool found = m_lookup.next();
    // Resets the lookup after its one row, so that it does not stay active while records are
    // inserted or the transaction is committed.
    m_lookup.finish();
    return found;
}

OrdersTable::Insert OrdersTable::insert(const QVariantList &values, const QString &key,
                                        QString *cause)
{
    const qsizetype fields = m_placeholders.size() - 1;
    for (qsizetype i = 0; i < fields; ++i)
        m_insert.bindValue(m_placeholders[i], values[i]);
    // SQLite treats NULLs in a unique index as different from each other, so records without a key
    // do not collide; empty texts would.
    m_insert.bindValue(m_placeholders[fields],
                       key.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(key));
    if (!m_insert.exec()) {
        *cause = SqlErrorText::of(m_insert.lastError());
        return Insert::Failed;
    }
    // A skipped insert is a success to SQLite, so only the count of changed rows tells it from an
    // added one.
    return m_insert.numRowsAffected() > 0 ? Insert::Added : Insert::AlreadyStored;
}
