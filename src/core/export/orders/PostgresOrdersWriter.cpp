/*
 * Appends a result grid's rows to the orders table on a PostgreSQL server and turns each way this
 * can end into a Result. write() opens the connection, gets the table into shape through
 * ensureTable(), then hands the rows to OrdersExport::run() with a back end on the same
 * connection. The helpers share one convention: an empty string means no error, any other text is
 * the cause. A user's No travels apart from that in `declined`, so both must be tested before
 * going on to the rows.
 */
#include "PostgresOrdersWriter.h"

#include "common/AppInfo.h"
#include "common/Prompter.h"
#include "OrdersColumnPlan.h"
#include "OrdersExport.h"
#include "OrdersUpgrade.h"
#include "PostgresConnection.h"
#include "PostgresOrdersBackEnd.h"
#include "PostgresOrdersSchema.h"

namespace {

using Result = PostgresOrdersWriter::Result;

// `records` stays empty for a failure before the export starts; only a failed export passes on the
// counts it reached.
Result failed(const QString &what, const PostgresTarget &target, const QString &cause,
              const std::optional<RecordCounts> &records = std::nullopt)
{
    return Result::failed(what, target.displayText(), cause, records);
}

} // namespace

PostgresOrdersWriter::PostgresOrdersWriter(Prompter &prompter, ProductCodeTable codes,
                                           Options options)
    : m_prompter(prompter), m_codes(std::move(codes)), m_options(std::move(options))
{
}

Result PostgresOrdersWriter::write(const PostgresTarget &target, const ResultGrid &grid,
                                   const Hooks &hooks)
{
    PostgresConnection connection(hooks.waiting);
    if (const QString cause = connection.open(target, m_options.password); !cause.isEmpty())
        return failed(QStringLiteral("connect to"), target, cause);
    bool declined = false;
    // Completes the error message. ensureTable() replaces it only when it goes on to the upgrade,
    // so an unknown state or a refused table is still reported under this first step.
    QString what = QStringLiteral("create the table in");
    if (const QString cause = ensureTable(connection, target, grid, &declined, &what);
        !cause.isEmpty())
        return failed(what, target, cause);
    // ensureTable() returns an empty cause after a No as well, so without this test the export
    // would run against a table the user did not want made or upgraded.
    if (declined)
        return {Result::Status::Declined, {}, {}};
    PostgresOrdersBackEnd backEnd(connection, hooks.waiting);
    const OrdersExport::Outcome outcome =
        OrdersExport::run(backEnd, grid, {m_codes, m_options.orders.storeMessageOnce, m_translator},
                          m_prompter, hooks.rowAdded);
    if (!outcome.error.isEmpty())
        return failed(QStringLiteral("write to"), target, outcome.error, outcome.records);
    // Dereferencing the counts relies on run() setting them whenever it reports no error.
    return {Result::Status::Written, *outcome.records, {}};
}

QString PostgresOrdersWriter::ensureTable(PostgresConnection &connection,
                                          const PostgresTarget &target, const ResultGrid &grid,
                                          bool *declined, QString *what)
{
    QString cause;
    switch (PostgresOrdersSchema::state(connection, &cause)) {
    case PostgresOrdersSchema::State::Unknown:
        // Here `cause` tells why the state could not be read; under Different it goes into the
        // message as the detail in brackets.
        return cause;
    case PostgresOrdersSchema::State::Missing:
        return makeTable(connection, target, declined);
    case PostgresOrdersSchema::State::Different:
        // Without the order to create, the export's own check tells what the grid needs.
        if (m_options.createTable) {
            return QStringLiteral("a different table MyOrders1 is there (%1); it is left as it is")
                .arg(cause);
        }
        // Goes on to the upgrade step just as a complete table does.
        break;
    case PostgresOrdersSchema::State::Complete:
        break;
    }
    *what = QStringLiteral("upgrade");
    return upgradeTable(connection, target, grid, declined);
}

QString PostgresOrdersWriter::makeTable(PostgresConnection &connection,
                                        const PostgresTarget &target, bool *declined)
{
    if (!m_options.createTable) {
        const QString question =
            QStringLiteral(
                "The database '%1'\nhas no table MyOrders1. \nDo you want to create it ?")
                .arg(target.displayText());
        if (!m_prompter.askYesNo(AppInfo::titleText(), question, Prompter::Tone::Warning)) {
            *declined = true;
            // Not an error, hence empty; `declined` alone keeps the caller from taking this for a
            // table that was made.
            return {};
        }
    }
    return PostgresOrdersSchema::create(connection);
}

QString PostgresOrdersWriter::upgradeTable(PostgresConnection &connection,
                                           const PostgresTarget &target, const ResultGrid &grid,
                                           bool *declined)
{
    const OrdersExportOptions &options = m_options.orders;
    if (!options.storeMessageOnce)
        return {}; // MessageKey is not written: the table will do as it is
    QString cause;
    const std::optional<bool> lacks = PostgresOrdersSchema::lacksMessageKey(connection, &cause);
    // Two cases share this return: no value means the lookup failed and `cause` says why, while
    // false means the field is there and `cause` is expected to be still empty.
    if (!lacks || !*lacks)
        return cause;
    // A table that this grid cannot be written to anyway is left for the export to report.
    if (!PostgresOrdersSchema::check(connection, OrdersColumnPlan(grid).fieldNames(), false)
             .isEmpty())
        return {};
    // Asked last, so that the question comes up only when messages are stored once, the field is
    // lacking and the check has passed.
    switch (OrdersUpgrade::ask(options, m_prompter, m_translator, target.displayText(), false)) {
    case OrdersUpgrade::Consent::Given:
        return PostgresOrdersSchema::upgrade(connection);
    case OrdersUpgrade::Consent::Declined:
        *declined = true;
        return {};
    case OrdersUpgrade::Consent::Refused:
        break;
    }
    // A refusal ends as an error with its own text, whereas Declined ends write() with a status
    // and no cause.
    return OrdersUpgrade::refusal(options);
}
