/*
 * Declares the SQLite implementation of the back end interface that the shared cases run against.
 * Its fixed answers make those cases expect records in grid order, and an error instead of a
 * question when the table is missing.
 */
#pragma once

#include "OrdersTestBackEnd.h"

#include <QTemporaryDir>

// The SQLite orders database file under test: a copy of the template database per test.
class SqliteTestBackEnd : public OrdersTestBackEnd {
public:
    QString name() const override { return QStringLiteral("sqlite"); }
    QString setUp() override;
    QString freshDatabase(bool withTable) override;
    Written write(const ResultGrid &grid, Prompter &prompter, const Hooks &hooks) override;
    QString databaseName() const override { return m_path; }
    QString execute(const QString &sql) override;
    QStringList stored(const QString &fields) override;
    QStringList fields() override;
    bool asksToMakeTheTable() const override { return false; }
    bool keepsGridOrder() const override { return true; }

private:
    // Owns the directory that m_path lies in.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_template;
    QString m_path;
};
