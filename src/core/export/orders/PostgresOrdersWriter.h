#pragma once

#include "OrdersExportOptions.h"
#include "OrdersWriterResult.h"
#include "PostgresTarget.h"
#include "ProductCodeTable.h"

#include <functional>
#include <QString>

class MessageTranslator;
class PostgresConnection;
class Prompter;
class ResultGrid;

// The orders database on a PostgreSQL server, for a team whose members export at the same time:
// appends the result grid to the table MyOrders1 with the rules of the SQLite orders database
// (OrdersExport), in one transaction. A database without the table gets it, with its unique
// index, on the user's consent (or at once when told to create it); a different table of that
// name is never changed. A table made before the field MessageKey existed is upgraded when each
// message is to be stored once, with the consent its options call for. Unlike a database file,
// a server database gets no backup copy.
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
        OrdersExportOptions orders;
    };

    struct Hooks {
        // Grid row `row` (counted from 0) was stored. Skipped rows are not reported.
        std::function<void(int row)> rowAdded;
        // Called about ten times a second while the writer waits for the server.
        std::function<void()> waiting;
    };

    // `prompter` must outlive the writer.
    PostgresOrdersWriter(Prompter &prompter, ProductCodeTable codes, Options options);

    // The questions about the table speak the translator's language where they can; without
    // one they are asked in English. The translator must outlive the writer.
    void setTranslator(const MessageTranslator *translator) { m_translator = translator; }

    Result write(const PostgresTarget &target, const ResultGrid &grid, const Hooks &hooks = {});

private:
    // Makes the table when it is missing and wanted, or upgrades an outdated one. Empty on
    // success; `declined` when the user did not want it; `what` names the step that failed.
    QString ensureTable(PostgresConnection &connection, const PostgresTarget &target,
                        const ResultGrid &grid, bool *declined, QString *what);
    QString makeTable(PostgresConnection &connection, const PostgresTarget &target, bool *declined);
    // Upgrades a table without MessageKey, when messages are stored once and the options allow.
    QString upgradeTable(PostgresConnection &connection, const PostgresTarget &target,
                         const ResultGrid &grid, bool *declined);

    Prompter &m_prompter;
    ProductCodeTable m_codes;
    Options m_options;
    const MessageTranslator *m_translator = nullptr;
};
