#pragma once

#include "SqliteBusyPolicy.h"

#include <functional>
#include <QSqlDatabase>
#include <QString>

// The write transaction of an export. It takes the database's write lock when it begins
// (BEGIN IMMEDIATE), so another program exporting into the same file waits for it instead of
// failing later; both steps retry while the file is busy.
class OrdersTransaction {
public:
    OrdersTransaction(QSqlDatabase &database, const SqliteBusyPolicy &policy,
                      std::function<void()> whileWaiting);
    // Rolls back a transaction that is still open (only after a failed commit).
    ~OrdersTransaction();
    OrdersTransaction(const OrdersTransaction &) = delete;
    OrdersTransaction &operator=(const OrdersTransaction &) = delete;

    // Each returns the cause of a failure, or the empty text.
    QString begin();
    QString commit();

    bool isOpen() const { return m_open; }

private:
    QString run(const QString &statement);

    QSqlDatabase &m_database;
    SqliteBusyPolicy m_policy;
    std::function<void()> m_whileWaiting;
    bool m_open = false;
};
