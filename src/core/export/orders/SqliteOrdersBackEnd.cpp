#include "SqliteOrdersBackEnd.h"

SqliteOrdersBackEnd::SqliteOrdersBackEnd(QSqlDatabase &database, const SqliteBusyPolicy &policy,
                                         std::function<void()> whileWaiting)
    : m_table(database), m_transaction(database, policy, std::move(whileWaiting))
{
}

OrdersBackEnd::Staged SqliteOrdersBackEnd::stage(int, const QVariantList &values, const Keys &keys,
                                                 QString *cause)
{
    OrdersTable::Insert inserted = m_table.insert(values, keys, cause);
    // An order refused for its message alone is stored without it (the write lock of the
    // transaction keeps the table as the first insert saw it).
    if (inserted == OrdersTable::Insert::AlreadyStored && !keys.order.isEmpty() &&
        !keys.message.isEmpty())
        inserted = m_table.insert(values, {keys.order, {}}, cause);
    switch (inserted) {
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
