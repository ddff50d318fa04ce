/*
 * Looks up and inserts order records through two statements that are prepared once and bound anew
 * for each record. prepare() must succeed before the other calls: it fixes the order of the
 * insert's placeholders, value fields first and key fields after them, and insert() binds by that
 * order.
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

// The order here must match boundKeys(), which supplies the values by position.
QStringList keyFields(bool messageKeys)
{
    QStringList fields{QString(OrdersFieldMap::orderIdField)};
    if (messageKeys)
        fields << QString(OrdersFieldMap::messageKeyField);
    return fields;
}

// Without a conflict target, the insert skips a record that either unique index refuses.
QString insertStatement(const QStringList &fieldNames)
{
    QStringList names;
    QStringList marks;
    for (const QString &name : fieldNames) {
        // The size is read before the name is added, so it is the index of this field: the first
        // gets :v0.
        marks << placeholder(names.size());
        names << quoted(name);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
        .arg(quoted(QString(OrdersFieldMap::table)), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

// A key that is NULL when empty; "= NULL" finds nothing.
QVariant keyValue(const QString &key)
{
    return key.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(key);
}

} // namespace

OrdersTable::OrdersTable(QSqlDatabase &database)
    : m_database(database), m_lookup(database), m_insert(database)
{
}

QString OrdersTable::prepare(const QStringList &fieldNames, bool messageKeys)
{
    if (QString cause = OrdersSchema::check(m_database, fieldNames, messageKeys); !cause.isEmpty())
        return cause;
    m_messageKeys = messageKeys;
    const QStringList keys = keyFields(messageKeys);
    // With three fields and message keys, :v0 to :v2 are the fields, :v3 is OrderID and :v4 is
    // MessageKey.
    const QStringList written = fieldNames + keys;
    m_placeholders.clear();
    for (qsizetype i = 0; i < written.size(); ++i)
        m_placeholders << placeholder(i);
    // With message keys the condition becomes "OrderID" = ? OR "MessageKey" = ?, so one matching
    // key is enough.
    QStringList tests;
    for (const QString &key : keys)
        tests << quoted(key) + QStringLiteral(" = ?");
    m_lookup.setForwardOnly(true);
    const QString lookup =
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
            .arg(quoted(QString(OrdersFieldMap::table)), tests.join(QStringLiteral(" OR ")));
    if (!m_lookup.prepare(lookup))
        return SqlErrorText::of(m_lookup.lastError());
    if (!m_insert.prepare(insertStatement(written)))
        return SqlErrorText::of(m_insert.lastError());
    return {};
}

QVariantList OrdersTable::boundKeys(const Keys &keys) const
{
    QVariantList bound{keyValue(keys.order)};
    if (m_messageKeys)
        bound << keyValue(keys.message);
    return bound;
}

std::optional<bool> OrdersTable::contains(const Keys &keys, QString *cause)
{
    const QVariantList bound = boundKeys(keys);
    for (qsizetype i = 0; i < bound.size(); ++i)
        m_lookup.bindValue(static_cast<int>(i), bound[i]);
    if (!m_lookup.exec()) {
        *cause = SqlErrorText::of(m_lookup.lastError());
        return std::nullopt;
    }
    const bool found = m_lookup.next();
    // Resets the statement after at most one row, so that no open read cursor remains when the
    // transaction goes on; the prepared statement is kept for the next look-up.
    m_lookup.finish();
    return found;
}

OrdersTable::Insert OrdersTable::insert(const QVariantList &values, const Keys &keys,
                                        QString *cause)
{
    const QVariantList bound = boundKeys(keys);
    const qsizetype fields = values.size();
    for (qsizetype i = 0; i < fields; ++i)
        m_insert.bindValue(m_placeholders[i], values[i]);
    // The keys start right after the values, so `values` must have as many entries as the field
    // names given to prepare().
    for (qsizetype i = 0; i < bound.size(); ++i)
        m_insert.bindValue(m_placeholders[fields + i], bound[i]);
    if (!m_insert.exec()) {
        *cause = SqlErrorText::of(m_insert.lastError());
        return Insert::Failed;
    }
    // A conflict is no error under ON CONFLICT DO NOTHING; it shows as zero affected rows.
    return m_insert.numRowsAffected() > 0 ? Insert::Added : Insert::AlreadyStored;
}
