#include "SqliteOrdersBackEnd.h"

SqliteOrdersBackEnd::SqliteOrdersBackEnd(QSqlDatabase &database, const SqliteBusyPolicy &policy,
                                         std::function<void()> whileWaiting)
    : m_table(database), m_transaction(database, policy, std::move(whileWaiting))
{
}

OrdersBackEnd::Staged SqliteOrdersBackEnd::stage(int, const QVariantList &values, const Keys &keys,
                                                 QString *cause)
{
    switch (m_table.insert(values, keys, cause)) {
    case OrdersTable::Insert::Added:
        return Staged::Added;
    case OrdersTable::Insert::AlreadyStored:
        return Staged::AlreadyStored;
    case OrdersTable::Insert::Failed:
        break;
    }
    return Staged::Failed;
}

OrdersBackEnd::Ending SqliteOrdersBackEnd::endAfterFailure()
{
    // A failed statement leaves SQLite's transaction usable: what was stored before it stays.
    if (!m_transaction.isOpen() || m_transaction.commit().isEmpty())
        return Ending::Committed;
    return Ending::RolledBack; // the destructor of the transaction rolls it back
}
