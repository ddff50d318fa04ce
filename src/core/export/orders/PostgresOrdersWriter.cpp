#include "PostgresOrdersWriter.h"

#include "common/AppInfo.h"
#include "common/Prompter.h"
#include "OrdersExport.h"
#include "PostgresConnection.h"
#include "PostgresOrdersBackEnd.h"
#include "OrdersUpgrade.h"
#include "PostgresOrdersSchema.h"

namespace {

using Result = PostgresOrdersWriter::Result;

Result failed(const QString &what, const PostgresTarget &target, const QString &cause,
              const RecordCounts &records = {})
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
    QString what = QStringLiteral("create the table in");
    if (const QString cause = ensureTable(connection, target, &declined, &what); !cause.isEmpty())
        return failed(what, target, cause);
    if (declined)
        return {Result::Status::Declined, {}, {}};
    PostgresOrdersBackEnd backEnd(connection, hooks.waiting);
    const OrdersExport::Outcome outcome =
        OrdersExport::run(backEnd, grid,
                          {m_codes, m_options.orders.storeMessageOnce, m_translator}, m_prompter,
                          hooks.rowAdded);
    if (!outcome.error.isEmpty())
        return failed(QStringLiteral("write to"), target, outcome.error, outcome.records);
    return {Result::Status::Written, outcome.records, {}};
}

QString PostgresOrdersWriter::ensureTable(PostgresConnection &connection,
                                          const PostgresTarget &target, bool *declined,
                                          QString *what)
{
    QString cause;
    switch (PostgresOrdersSchema::state(connection, &cause)) {
    case PostgresOrdersSchema::State::Unknown:
        return cause;
    case PostgresOrdersSchema::State::Complete:
        return {};
    case PostgresOrdersSchema::State::Outdated:
        *what = QStringLiteral("upgrade");
        return upgradeTable(connection, target, declined);
    case PostgresOrdersSchema::State::Different:
        // Without the order to create, the export's own check tells what the grid needs.
        return m_options.createTable
                   ? QStringLiteral(
                         "a different table MyOrders1 is there (%1); it is left as it is")
                         .arg(cause)
                   : QString();
    case PostgresOrdersSchema::State::Missing:
        break;
    }
    return makeTable(connection, target, declined);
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
            return {};
        }
    }
    return PostgresOrdersSchema::create(connection);
}

QString PostgresOrdersWriter::upgradeTable(PostgresConnection &connection,
                                           const PostgresTarget &target, bool *declined)
{
    const OrdersExportOptions &options = m_options.orders;
    if (!options.storeMessageOnce)
        return {}; // MessageKey is not written: the table will do as it is
    switch (OrdersUpgrade::ask(options, m_prompter, m_translator, target.displayText(), false)) {
    case OrdersUpgrade::Consent::Given:
        return PostgresOrdersSchema::upgrade(connection);
    case OrdersUpgrade::Consent::Declined:
        *declined = true;
        return {};
    case OrdersUpgrade::Consent::Refused:
        break;
    }
    return OrdersUpgrade::refusal(options);
}
