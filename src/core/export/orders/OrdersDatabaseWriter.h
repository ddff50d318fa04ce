#pragma once

#include "OrdersExportOptions.h"
#include "OrdersWriterResult.h"
#include "ProductCodeTable.h"
#include "SqliteBusyPolicy.h"

#include <functional>
#include <optional>
#include <QString>

class MessageTranslator;
class OrdersConnection;
class Prompter;
class ResultGrid;

// The orders database writer of the export: appends the result grid, one record per row, to the
// table MyOrders1 of an SQLite orders database, skipping orders that are already stored. A
// database that does not exist yet is created, on the user's consent, as a copy of the template
// database; an existing one is first copied to a time-stamped backup.
//
// All rows of a run go into one transaction that holds the database's write lock, so that two
// programs exporting into the same file at once store each order exactly once; the other one
// waits (SqliteBusyPolicy). The messages about single rows are shown after the commit, so no
// message box holds the lock. When an error ends the run, the rows before it are committed and
// stay. The rules of the rows are those of every back end (OrdersExport).
//
// When each message is to be stored once (OrdersExportOptions), a database made before the field
// MessageKey existed is upgraded first, with the consent that the options call for: the backup
// is taken, then the field and its unique index are added in a transaction of their own. Without
// consent nothing is written and the file stays as it was.
class OrdersDatabaseWriter {
public:
    // Declined: the user did not want a new database. Failed: the rows before the error are
    // stored; the error names the database file and the cause.
    using Result = OrdersWriterResult;

    // What a caller follows of one export. Every member may be left empty.
    struct Hooks {
        // Where an existing database is copied before rows are added, named at the moment of the
        // call; no backup is taken without it.
        std::function<QString()> backupPath;
        // Grid row `row` (counted from 0) was appended. Skipped rows are not reported.
        std::function<void(int row)> rowAdded;
        // Called between tries while another program holds the database.
        std::function<void()> waiting;
    };

    // `templatePath` is the template database (OrdersTemplate::find()); empty when none was
    // found. `prompter` must outlive the writer.
    OrdersDatabaseWriter(Prompter &prompter, ProductCodeTable codes, QString templatePath);

    void setBusyPolicy(const SqliteBusyPolicy &policy) { m_policy = policy; }
    void setOptions(const OrdersExportOptions &options) { m_options = options; }
    // The question about a missing database speaks the translator's language; without one it is
    // asked in English. The translator must outlive the writer.
    void setTranslator(const MessageTranslator *translator) { m_translator = translator; }

    // The export: asks to create a missing database (Yes/No) or takes the backup of an existing
    // one (after the consent to an upgrade it needs), then appends the grid's rows.
    Result write(const QString &path, const ResultGrid &grid, const Hooks &hooks = {});

    // Appends the grid's rows to the existing database at `path`, without backup; only an
    // upgrade it needs may be asked for.
    Result append(const QString &path, const ResultGrid &grid, const Hooks &hooks = {});

private:
    bool askToCreate(const QString &path);
    // The upgrade, the backup (when `backupPath` is set) and the rows.
    Result exportInto(OrdersConnection &connection, const QString &path, const ResultGrid &grid,
                      const Hooks &hooks, const std::function<QString()> &backupPath);
    // Whether the database needs the upgrade and may have it: nothing when it may go on
    // (`*upgrade` tells whether to upgrade), else the result that ends the export.
    std::optional<Result> consentToUpgrade(OrdersConnection &connection, const QString &path,
                                           const ResultGrid &grid, bool backup, bool *upgrade);
    QString upgrade(OrdersConnection &connection, const Hooks &hooks);
    Result appendOpen(OrdersConnection &connection, const QString &path, const ResultGrid &grid,
                      const Hooks &hooks);

    Prompter &m_prompter;
    ProductCodeTable m_codes;
    QString m_templatePath;
    SqliteBusyPolicy m_policy;
    const MessageTranslator *m_translator = nullptr;
    OrdersExportOptions m_options;
};
