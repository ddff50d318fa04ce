#pragma once

#include "export/orders/OrdersExportOptions.h"
#include "export/orders/ProductCodeTable.h"
#include "export/orders/RecordCounts.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class Prompter;
class ResultGrid;

// One kind of orders database under test, so that one suite of cases runs against every back
// end: a fresh database per test, the writer's export into it, and an independent reader.
// SQL handed to execute() and the field lists of stored() use double-quoted names, which both
// SQLite and PostgreSQL read alike.
class OrdersTestBackEnd {
public:
    struct Written {
        bool ok = false;
        RecordCounts records;
        QString error;
    };
    struct Hooks {
        std::function<void(int row)> rowAdded;
        std::function<void()> waiting;
    };

    virtual ~OrdersTestBackEnd() = default;

    // "sqlite" or "postgresql".
    virtual QString name() const = 0;
    // Prepares the back end for the test program; the cause of a failure, or empty.
    virtual QString setUp() = 0;
    // A new database for the next test: with the table MyOrders1 of the program when `withTable`,
    // else empty.
    virtual QString freshDatabase(bool withTable) = 0;
    // Exports `grid` into the current database with the writer of this back end, by `options`.
    virtual Written write(const ResultGrid &grid, Prompter &prompter, const Hooks &hooks = {}) = 0;
    // What the writer's errors name the database by.
    virtual QString databaseName() const = 0;
    // Runs SQL statements (";" between them) on the current database; the cause of a failure.
    virtual QString execute(const QString &sql) = 0;
    // The records of MyOrders1, each as its `fields` joined by "|", NULL as "<null>", in the
    // order stored when the back end keeps grid order (else sorted).
    virtual QStringList stored(const QString &fields) = 0;
    // The fields of MyOrders1, in any order.
    virtual QStringList fields() = 0;
    // Whether the writer offers to make a missing table MyOrders1 (else it is an error).
    virtual bool asksToMakeTheTable() const = 0;
    // Whether records are stored in grid order.
    virtual bool keepsGridOrder() const = 0;

    static std::unique_ptr<OrdersTestBackEnd> make(const QString &name);

    // How the writer treats messages; reset for every test.
    OrdersExportOptions options;
};
