#pragma once

#include "OrdersTestBackEnd.h"
#include "PostgresTestServer.h"

// The orders database on a PostgreSQL server under test: a throwaway server for the test
// program, a new database per test, the writer connected over the Unix socket.
class PostgresTestBackEnd : public OrdersTestBackEnd {
public:
    QString name() const override { return QStringLiteral("postgresql"); }
    QString setUp() override;
    QString freshDatabase(bool withTable) override;
    Written write(const ResultGrid &grid, Prompter &prompter, const Hooks &hooks) override;
    QString databaseName() const override;
    QString execute(const QString &sql) override;
    QStringList stored(const QString &fields) override;
    QStringList fields() override;
    bool asksToMakeTheTable() const override { return true; }
    bool keepsGridOrder() const override { return false; }

    PostgresTestServer &server() { return m_server; }
    QString database() const { return m_database; }

private:
    PostgresTestServer m_server;
    int m_databases = 0;
    QString m_database;
};
