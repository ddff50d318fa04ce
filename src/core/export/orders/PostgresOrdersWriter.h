#pragma once

#include "OrdersWriterResult.h"
#include "PostgresTarget.h"
#include "ProductCodeTable.h"

#include <functional>
#include <QString>

class Prompter;
class ResultGrid;

// The orders database on a PostgreSQL server, for a team whose members export at the same time:
// appends the result grid to the table MyOrders1 with the rules of the SQLite orders database
// (OrdersExport), in one transaction. A database without the table gets it, with its unique
// index, on the user's consent (or at once when told to create it); a different table of that
// name is never changed. Unlike a database file, a server database gets no backup copy.
class PostgresOrdersWriter {
public:
    // Declined: the user did not want the table made. The error names the database (without a
    // password) and the cause.
    using Result = OrdersWriterResult;

    struct Options {
        // The password for the connection; empty: libpq looks for one (PGPASSWORD, ~/.pgpass).
        QString password;
        // Make a missing table without asking, and refuse a different one.
        bool createTable = false;
    };

    struct Hooks {
        // Grid row `row` (counted from 0) was stored. Skipped rows are not reported.
        std::function<void(int row)> rowAdded;
        // Called about ten times a second while the writer waits for the server.
        std::function<void()> waiting;
    };

    // `prompter` must outlive the writer.
    PostgresOrdersWriter(Prompter &prompter, ProductCodeTable codes, Options options);

    Result write(const PostgresTarget &target, const ResultGrid &grid, const Hooks &hooks = {});

private:
    // Makes the table when it is missing and wanted. Empty on success; `declined` when the user
    // did not want it.
    QString ensureTable(class PostgresConnection &connection, const PostgresTarget &target,
                        bool *declined);

    Prompter &m_prompter;
    ProductCodeTable m_codes;
    Options m_options;
};
