/*
 * Runs the shared orders cases against a PostgreSQL server owned by this object. setUp() must
 * start the server first; freshDatabase() then picks the current database, and the later calls
 * work on that one until the next call replaces it.
 */
#include "PostgresTestBackEnd.h"

#include "export/orders/PostgresOrdersSchema.h"
#include "export/orders/PostgresOrdersWriter.h"
#include "OrdersTestSupport.h"

#include <algorithm>

QString PostgresTestBackEnd::setUp()
{
    return m_server.start();
}

QString PostgresTestBackEnd::freshDatabase(bool withTable)
{
    // The counter only grows, so names run orders1, orders2 and so on, and a test never meets
    // records left by an earlier one.
    m_database = QStringLiteral("orders%1").arg(++m_databases);
    if (QString cause = m_server.createDatabase(m_database); !cause.isEmpty())
        return cause;
    return withTable ? execute(PostgresOrdersSchema::definition().join(QLatin1Char(';')))
                     : QString();
}

OrdersTestBackEnd::Written PostgresTestBackEnd::write(const ResultGrid &grid, Prompter &prompter,
                                                      const Hooks &hooks)
{
    QString cause;
    const auto target = PostgresTarget::fromUri(m_server.socketUri(m_database), &cause);
    if (!target)
        return {false, {}, cause};
    // The options are read at each write, so a test may change them between two exports.
    PostgresOrdersWriter writer(prompter, OrdersTestSupport::codes(), {QString(), false, options});
    const auto result = writer.write(*target, grid, {hooks.rowAdded, hooks.waiting});
    return {result.status == PostgresOrdersWriter::Result::Status::Written, result.records,
            result.error};
}

QString PostgresTestBackEnd::databaseName() const
{
    return m_server.socketUri(m_database);
}

QString PostgresTestBackEnd::execute(const QString &sql)
{
    return m_server.execute(m_database, sql);
}

QStringList PostgresTestBackEnd::stored(const QString &fields)
{
    QString error;
    // The quotes around the table name matter: PostgreSQL folds unquoted names to lower case and
    // would look for myorders1.
    QStringList rows = m_server.query(
        m_database, QStringLiteral("SELECT %1 FROM \"MyOrders1\"").arg(fields), &error);
    if (!error.isEmpty())
        return {QStringLiteral("error: ") + error};
    // A SELECT without ORDER BY promises no order, so rows are sorted as text: "10|a" comes before
    // "2|a", and expected lists must follow that.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList PostgresTestBackEnd::fields()
{
    QString error;
    const QStringList names =
        m_server.query(m_database,
                       QStringLiteral("SELECT column_name FROM information_schema.columns "
                                      "WHERE table_name = 'MyOrders1'"),
                       &error);
    // The error is returned as if it were a field, so a failed comparison shows its cause.
    return error.isEmpty() ? names : QStringList{QStringLiteral("error: ") + error};
}
