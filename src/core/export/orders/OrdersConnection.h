#pragma once

#include "SqliteBusyPolicy.h"

#include <QSqlDatabase>
#include <QString>

// A connection of its own to one orders database file, under a unique name, closed and removed
// when the object goes. Queries on it must be destroyed before it.
class OrdersConnection {
public:
    explicit OrdersConnection(const QString &path, const SqliteBusyPolicy &policy);
    ~OrdersConnection();
    OrdersConnection(const OrdersConnection &) = delete;
    OrdersConnection &operator=(const OrdersConnection &) = delete;

    // Opens the database file, which must exist: a missing file is an error, never created.
    // Returns the cause of a failure, or the empty text.
    QString open();

    QSqlDatabase &database() { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};
