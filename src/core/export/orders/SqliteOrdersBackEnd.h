#pragma once

#include "OrdersBackEnd.h"
#include "OrdersTable.h"
#include "OrdersTransaction.h"

#include <QSqlDatabase>

// The orders table of an SQLite database file: each row is stored as it comes, by one bound
// INSERT ... ON CONFLICT DO NOTHING. The transaction takes the file's write lock when it begins
// and waits for another program that holds it (SqliteBusyPolicy). After an error the rows stored
// before it are committed.
class SqliteOrdersBackEnd : public OrdersBackEnd {
public:
    // `database` is open and outlives the back end.
    SqliteOrdersBackEnd(QSqlDatabase &database, const SqliteBusyPolicy &policy,
                        std::function<void()> whileWaiting);

    QString begin() override { return m_transaction.begin(); }
    QString prepare(const QStringList &fieldNames, bool messageKeys) override
    {
        return m_table.prepare(fieldNames, messageKeys);
    }
    std::optional<bool> contains(const Keys &keys, QString *cause) override
    {
        return m_table.contains(keys, cause);
    }
    Staged stage(int row, const QVariantList &values, const Keys &keys, QString *cause) override;
    QString store(const Outcome &) override { return {}; }
    QString commit() override { return m_transaction.commit(); }
    Ending endAfterFailure() override;

private:
    OrdersTable m_table;
    OrdersTransaction m_transaction;
};
