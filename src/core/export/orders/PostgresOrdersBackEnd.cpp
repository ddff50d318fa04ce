#include "PostgresOrdersBackEnd.h"

#include "OrdersFieldMap.h"
#include "PostgresConnection.h"
#include "PostgresCopyText.h"
#include "PostgresOrdersSchema.h"

#include <algorithm>
#include <QSet>

namespace {

// Copy data is sent in pieces of about this many bytes.
constexpr qsizetype kSendBytes = 256 * 1024;
// The caller hears from the copy after this many rows.
constexpr int kRowsPerWait = 1024;

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString staging()
{
    return QStringLiteral("pg_temp.quorvix_orders");
}

} // namespace

PostgresOrdersBackEnd::PostgresOrdersBackEnd(PostgresConnection &connection,
                                             std::function<void()> whileWaiting)
    : m_connection(connection), m_whileWaiting(std::move(whileWaiting))
{
}

// An empty cause stays empty while the connection stands, so callers can pass any result through
// here; on a lost connection even an empty cause becomes an error.
QString PostgresOrdersBackEnd::failure(const QString &cause) const
{
    if (!m_connection.isLost())
        return cause;
    return QStringLiteral("the connection to the server was lost (%1)").arg(cause);
}

QString PostgresOrdersBackEnd::begin()
{
    // Memory for the rows of a large export: the staging table (temp_buffers, settable before
    // the session's first temporary table) and the sort into key order (work_mem). The server's
    // defaults (8 MB and 4 MB) would spill 100,000 rows to disk.
    QString cause = m_connection.exec(QStringLiteral("SET temp_buffers = '64MB'"));
    if (cause.isEmpty())
        cause = m_connection.exec(QStringLiteral("BEGIN"));
    // SET LOCAL takes effect only inside a transaction, so it follows BEGIN, and the setting ends
    // with the transaction.
    if (cause.isEmpty())
        cause = m_connection.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
    return failure(cause);
}

QString PostgresOrdersBackEnd::prepare(const QStringList &fieldNames, bool messageKeys)
{
    if (QString cause = PostgresOrdersSchema::check(m_connection, fieldNames, messageKeys);
        !cause.isEmpty())
        return failure(cause);
    m_fieldNames = fieldNames;
    m_messageKeys = messageKeys;
    QStringList columns;
    for (const QString &name : fieldNames + keyFields())
        columns << quoted(name);
    // The staging table takes the types of the real table, so that a value it cannot hold is
    // refused by the copy.
    return failure(m_connection.exec(
        QStringLiteral("CREATE TEMPORARY TABLE %1 ON COMMIT DROP AS SELECT %2 FROM %3 WITH NO DATA")
            .arg(staging(), columns.join(QStringLiteral(", ")),
                 quoted(QString(OrdersFieldMap::table)))));
}

QStringList PostgresOrdersBackEnd::keyFields() const
{
    QStringList fields{QString(OrdersFieldMap::orderIdField)};
    if (m_messageKeys)
        fields << QString(OrdersFieldMap::messageKeyField);
    return fields;
}

QStringList PostgresOrdersBackEnd::keysOf(const Keys &keys) const
{
    QStringList values{keys.order};
    if (m_messageKeys)
        values << keys.message;
    return values;
}

std::optional<bool> PostgresOrdersBackEnd::contains(const Keys &keys, QString *cause)
{
    if (*cause = endCopy(); !cause->isEmpty())
        return std::nullopt;
    // An empty key is bound as NULL, which "=" never finds.
    QStringList tests;
    const QStringList fields = keyFields();
    for (qsizetype i = 0; i < fields.size(); ++i)
        tests << QStringLiteral("%1 = $%2").arg(quoted(fields[i])).arg(i + 1);
    PostgresConnection::Rows rows;
    *cause = failure(m_connection.exec(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
            .arg(quoted(QString(OrdersFieldMap::table)), tests.join(QStringLiteral(" OR "))),
        keysOf(keys), &rows));
    if (!cause->isEmpty())
        return std::nullopt;
    return !rows.isEmpty();
}

OrdersBackEnd::Staged PostgresOrdersBackEnd::stage(int row, const QVariantList &values,
                                                   const Keys &keys, QString *cause)
{
    if (!m_connection.isCopying()) {
        *cause =
            failure(m_connection.beginCopy(QStringLiteral("COPY %1 FROM STDIN").arg(staging())));
        if (!cause->isEmpty())
            return Staged::Failed;
    }
    PostgresCopyText::appendRow(m_buffer, values, keysOf(keys));
    m_staged.append({row, keys});
    if (m_buffer.size() >= kSendBytes) {
        if (*cause = sendBuffered(); !cause->isEmpty())
            return Staged::Failed;
    }
    if (m_whileWaiting && m_staged.size() % kRowsPerWait == 0)
        m_whileWaiting();
    return Staged::Pending;
}

QString PostgresOrdersBackEnd::sendBuffered()
{
    const QString cause = m_connection.sendCopyData(m_buffer);
    // Emptied even when sending failed, so the same rows are not sent twice.
    m_buffer.clear();
    return failure(cause);
}

QString PostgresOrdersBackEnd::endCopy()
{
    if (!m_connection.isCopying())
        return {};
    // The copy is ended even when the last piece could not be sent, and the earlier cause is then
    // the one returned.
    QString cause = m_buffer.isEmpty() ? QString() : sendBuffered();
    const QString ended = failure(m_connection.endCopy());
    return cause.isEmpty() ? ended : cause;
}

QString PostgresOrdersBackEnd::store(const Outcome &outcome)
{
    if (QString cause = endCopy(); !cause.isEmpty())
        return cause;
    if (m_staged.isEmpty())
        return {};
    QSet<QString> orderKeys;
    QSet<QString> messageKeys;
    QString cause = moveStaged(false, &orderKeys, &messageKeys);
    if (cause.isEmpty() && keyedRowsLeftOut(orderKeys))
        cause = moveStaged(true, &orderKeys, &messageKeys);
    if (!cause.isEmpty())
        return cause;
    for (const StagedRow &staged : std::as_const(m_staged))
        outcome(staged.row, wasStored(staged.keys, orderKeys, messageKeys));
    m_staged.clear();
    return {};
}

QString PostgresOrdersBackEnd::moveStaged(bool ordersWithoutMessage, QSet<QString> *orderKeys,
                                          QSet<QString> *messageKeys)
{
    QStringList columns;
    for (const QString &name : std::as_const(m_fieldNames))
        columns << quoted(name);
    QStringList keys;
    for (const QString &name : keyFields())
        keys << quoted(name);
    const QString list = (columns + keys).join(QStringLiteral(", "));
    QString selected = list;
    QString rows;
    if (ordersWithoutMessage) {
        // The orders whose message another record holds, without it: OrderID alone decides.
        const QString orderId = quoted(QString(OrdersFieldMap::orderIdField));
        const QString messageKey = quoted(QString(OrdersFieldMap::messageKeyField));
        selected =
            (columns + QStringList{orderId, QStringLiteral("NULL")}).join(QStringLiteral(", "));
        rows = QStringLiteral(" WHERE %1 IS NOT NULL AND %2 IS NOT NULL").arg(orderId, messageKey);
    }
    QStringList order;
    for (const QString &key : std::as_const(keys))
        order << key + QStringLiteral(" NULLS LAST");
    PostgresConnection::Rows storedKeys;
    // Key order: see the class comment. Rows without a key follow in the order copied. Without
    // a conflict target, a row that either unique index refuses is skipped.
    const QString cause = m_connection.exec(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4%5 ORDER BY %6 "
                       "ON CONFLICT DO NOTHING RETURNING %7")
            .arg(quoted(QString(OrdersFieldMap::table)), list, selected, staging(), rows,
                 order.join(QStringLiteral(", ")), keys.join(QStringLiteral(", "))),
        {}, &storedKeys);
    if (!cause.isEmpty())
        return failure(cause);
    for (const QStringList &row : std::as_const(storedKeys)) {
        if (!row.value(0).isNull())
            orderKeys->insert(row.value(0));
        if (!row.value(1).isNull())
            messageKeys->insert(row.value(1));
    }
    return {};
}

bool PostgresOrdersBackEnd::keyedRowsLeftOut(const QSet<QString> &orderKeys) const
{
    return std::any_of(m_staged.cbegin(), m_staged.cend(), [&orderKeys](const StagedRow &staged) {
        return !staged.keys.order.isEmpty() && !staged.keys.message.isEmpty() &&
               !orderKeys.contains(staged.keys.order);
    });
}

bool PostgresOrdersBackEnd::wasStored(const Keys &keys, const QSet<QString> &orderKeys,
                                      const QSet<QString> &messageKeys)
{
    // The export hands over no two rows with one key, so a stored key is the row's own.
    if (!keys.order.isEmpty())
        return orderKeys.contains(keys.order);
    if (!keys.message.isEmpty())
        return messageKeys.contains(keys.message);
    return true; // a row without keys is never refused
}

QString PostgresOrdersBackEnd::commit()
{
    // COMMIT of a transaction that the server has ended answers ROLLBACK, not an error.
    if (m_connection.transaction() != PostgresConnection::Transaction::Open)
        return failure(QStringLiteral("the server ended the transaction"));
    return failure(m_connection.exec(QStringLiteral("COMMIT")));
}

OrdersBackEnd::Ending PostgresOrdersBackEnd::endAfterFailure()
{
    if (m_connection.isLost())
        return Ending::RolledBack;
    if (m_connection.isCopying())
        endCopy();
    // Read after the copy has ended, because an error found at its end moves the transaction from
    // Open to Failed.
    switch (m_connection.transaction()) {
    case PostgresConnection::Transaction::None:
        return Ending::Committed; // nothing was begun
    case PostgresConnection::Transaction::Failed:
        // PostgreSQL accepts no further work in a transaction after an error in it, so the rows
        // inserted before cannot be kept.
        m_connection.exec(QStringLiteral("ROLLBACK"));
        return Ending::RolledBack;
    case PostgresConnection::Transaction::Open:
        break;
    }
    // The failure did not spoil the transaction, so what the real table received is kept if this
    // COMMIT succeeds.
    return m_connection.exec(QStringLiteral("COMMIT")).isEmpty() ? Ending::Committed
                                                                 : Ending::RolledBack;
}
