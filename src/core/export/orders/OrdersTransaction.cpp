/*
 * Runs the write transaction as plain SQL statements and keeps in m_open whether one is running.
 * begin() sets the flag only on success and commit() clears it only on success, so the destructor
 * knows whether there is anything to roll back.
 */
#include "OrdersTransaction.h"

#include "SqlErrorText.h"
#include "SqliteRetry.h"

#include <QSqlQuery>

OrdersTransaction::OrdersTransaction(QSqlDatabase &database, const SqliteBusyPolicy &policy,
                                     std::function<void()> whileWaiting)
    : m_database(database), m_policy(policy), m_whileWaiting(std::move(whileWaiting))
{
}

OrdersTransaction::~OrdersTransaction()
{
    // Constructing the query with its text already runs it.
    if (m_open)
        QSqlQuery(QStringLiteral("ROLLBACK"), m_database).finish();
}

QString OrdersTransaction::begin()
{
    const QString cause = run(QStringLiteral("BEGIN IMMEDIATE"));
    m_open = cause.isEmpty();
    return cause;
}

QString OrdersTransaction::commit()
{
    // A busy COMMIT leaves the transaction open, so trying again is safe.
    const QString cause = run(QStringLiteral("COMMIT"));
    if (cause.isEmpty())
        m_open = false;
    return cause;
}

QString OrdersTransaction::run(const QString &statement)
{
    QSqlQuery query(m_database);
    if (!query.prepare(statement))
        return SqlErrorText::of(query.lastError());
    return SqlErrorText::of(SqliteRetry::exec(query, m_policy, m_whileWaiting));
}
