// What only the orders database on a PostgreSQL server has: the connection and its faults, the
// table made on request, and many programs exporting at once.

#include "export/orders/PostgresOrdersSchema.h"
#include "export/orders/PostgresOrdersWriter.h"
#include "export/orders/PostgresTarget.h"
#include "OrdersTestSupport.h"
#include "PostgresTestServer.h"
#include "ScriptedPrompter.h"

#include <memory>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using Status = PostgresOrdersWriter::Result::Status;

namespace {

constexpr int kProcessTimeoutMs = 300000;

PostgresTarget targetOf(const QString &uri)
{
    QString cause;
    const auto target = PostgresTarget::fromUri(uri, &cause);
    if (!target)
        qFatal("bad test URI %s: %s", qPrintable(uri), qPrintable(cause));
    return *target;
}

QString tableQuestionPart()
{
    return QStringLiteral("has no table MyOrders1. \nDo you want to create it ?");
}

} // namespace

class TestPostgresOrders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void passwordInTheAddressIsRefused_data();
    void passwordInTheAddressIsRefused();
    void addressesThatAreAccepted_data();
    void addressesThatAreAccepted();
    void fieldsMakeTheDisplayedAddress();
    void unreachableServer();
    void authenticationRefused_data();
    void authenticationRefused();
    void passwordFromTheEnvironment();
    void missingTableIsMadeOnConsent();
    void missingTableDeclinedWritesNothing();
    void createRefusesADifferentTable();
    void createKeepsAMatchingTable();
    void connectionLostMidExportStoresNothing();
    void serverErrorRollsBackTheWholeExport();
    void fourProgramsExportOverlappingOrders();
    void twoProgramsExportTheSameMessages();

private:
    PostgresOrdersWriter::Result write(const PostgresTarget &target, const ResultGrid &grid,
                                       ScriptedPrompter &prompter,
                                       PostgresOrdersWriter::Options options = {},
                                       const PostgresOrdersWriter::Hooks &hooks = {});
    QString uri() const { return m_server.socketUri(m_database); }
    // Runs orders_export_helper once per argument list, all at once; the sums of their counts.
    void runExporters(const QList<QStringList> &arguments, int *added, int *skipped);

    PostgresTestServer m_server;
    int m_databases = 0;
    QString m_database;
};

void TestPostgresOrders::initTestCase()
{
    const QString cause = m_server.start();
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
}

void TestPostgresOrders::init()
{
    m_database = QStringLiteral("db%1").arg(++m_databases);
    QCOMPARE(m_server.createDatabase(m_database), QString());
}

PostgresOrdersWriter::Result TestPostgresOrders::write(const PostgresTarget &target,
                                                       const ResultGrid &grid,
                                                       ScriptedPrompter &prompter,
                                                       PostgresOrdersWriter::Options options,
                                                       const PostgresOrdersWriter::Hooks &hooks)
{
    PostgresOrdersWriter writer(prompter, OrdersTestSupport::codes(), std::move(options));
    return writer.write(target, grid, hooks);
}

void TestPostgresOrders::passwordInTheAddressIsRefused_data()
{
    QTest::addColumn<QString>("uri");
    QTest::newRow("after the user") << "postgresql://ann:secret@db.example/sales";
    QTest::newRow("percent-encoded") << "postgresql://ann:secret%40x@db.example:5433/sales";
    QTest::newRow("as a parameter") << "postgres://ann@db.example/sales?password=secret";
    QTest::newRow("key file passphrase") << "postgresql://ann@db.example/sales?sslpassword=secret";
}

void TestPostgresOrders::passwordInTheAddressIsRefused()
{
    QFETCH(QString, uri);
    QString cause;
    QVERIFY(!PostgresTarget::fromUri(uri, &cause));
    QVERIFY2(cause.contains(QLatin1String("PGPASSWORD")) &&
                 cause.contains(QLatin1String("~/.pgpass")) &&
                 !cause.contains(QLatin1String("secret")),
             qPrintable(cause));
}

void TestPostgresOrders::addressesThatAreAccepted_data()
{
    QTest::addColumn<QString>("uri");
    QTest::newRow("plain") << "postgresql://ann@db.example:5433/sales";
    QTest::newRow("short scheme, SSL") << "postgres://db.example/sales?sslmode=require";
    QTest::newRow("socket folder") << "postgresql:///sales?host=%2Fvar%2Frun%2Fpostgresql";
}

void TestPostgresOrders::addressesThatAreAccepted()
{
    QFETCH(QString, uri);
    QString cause;
    const auto target = PostgresTarget::fromUri(uri, &cause);
    QVERIFY2(target, qPrintable(cause));
    QCOMPARE(target->displayText(), uri);
}

void TestPostgresOrders::fieldsMakeTheDisplayedAddress()
{
    const auto tcp =
        PostgresTarget::fromFields({QStringLiteral("db.example"), 5433, QStringLiteral("sales"),
                                    QStringLiteral("ann"), QStringLiteral("require")});
    QCOMPARE(tcp.displayText(),
             QStringLiteral("postgresql://ann@db.example:5433/sales?sslmode=require"));
    const auto ipv6 = PostgresTarget::fromFields(
        {QStringLiteral("::1"), 5432, QStringLiteral("Заказы 2024"), {}, {}});
    QCOMPARE(ipv6.displayText(), QStringLiteral("postgresql://[::1]:5432/%D0%97%D0%B0%D0%BA%D0%B0%"
                                                "D0%B7%D1%8B%202024"));
    QString cause;
    QVERIFY2(PostgresTarget::fromUri(ipv6.displayText(), &cause), qPrintable(cause));
    // The displayed form is itself an address that reaches the same database.
    const auto socket = PostgresTarget::fromFields(
        {m_server.socketFolder(), m_server.port(), m_database, m_server.superUser(), {}});
    ScriptedPrompter prompter;
    prompter.expectQuestion(true, tableQuestionPart());
    const auto result = write(targetOf(socket.displayText()),
                              *OrdersTestSupport::grid(QStringLiteral("From"), {"x"}), prompter);
    QCOMPARE(result.status, Status::Written);
}

void TestPostgresOrders::unreachableServer()
{
    // Nothing listens on the port of a stopped server's socket folder.
    const QString address =
        QStringLiteral("postgresql://nobody@127.0.0.1:1/none?connect_timeout=5");
    ScriptedPrompter prompter;
    const auto result =
        write(targetOf(address), *OrdersTestSupport::grid(QStringLiteral("From"), {"x"}), prompter);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.startsWith(QStringLiteral("Cannot connect to the orders database \"") +
                                     address + QLatin1Char('"')) &&
                 result.error.contains(QLatin1String("refused")),
             qPrintable(result.error));
}

void TestPostgresOrders::authenticationRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("wrong password") << "wrong"
                                    << "password authentication failed";
    QTest::newRow("no password") << ""
                                 << "the server asks for a password";
}

void TestPostgresOrders::authenticationRefused()
{
    QFETCH(QString, password);
    QFETCH(QString, errorPart);
    qunsetenv("PGPASSWORD");
    ScriptedPrompter prompter;
    const auto result = write(
        targetOf(m_server.tcpUri(m_database, PostgresTestServer::passwordUser())),
        *OrdersTestSupport::grid(QStringLiteral("From"), {"x"}), prompter, {password, true, {}});
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    QVERIFY2(password.isEmpty() || !result.error.contains(password), qPrintable(result.error));
}

void TestPostgresOrders::passwordFromTheEnvironment()
{
    const auto grid =
        OrdersTestSupport::grid(QStringLiteral("From|Reference|OrderNumber"), {"Shareit|R1|1"});
    const PostgresTarget target =
        targetOf(m_server.tcpUri(m_database, PostgresTestServer::passwordUser()));
    ScriptedPrompter prompter;
    // Given by the window (from the keyring) ...
    QCOMPARE(write(target, *grid, prompter, {PostgresTestServer::password(), true, {}}).status,
             Status::Written);
    // ... or found by libpq, as on the command line.
    qputenv("PGPASSWORD", PostgresTestServer::password().toUtf8());
    prompter.expectRepeatedMessage(false, QStringLiteral("Order Shareit-R1-1 is already"));
    const auto again = write(target, *grid, prompter, {});
    qunsetenv("PGPASSWORD");
    QCOMPARE(again.status, Status::Written);
    QCOMPARE(again.records.skipped, 1);
}

void TestPostgresOrders::missingTableIsMadeOnConsent()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(true,
                            QStringLiteral("The database '") + uri() + "'\n" + tableQuestionPart());
    const auto grid =
        OrdersTestSupport::grid(QStringLiteral("From|Reference|OrderNumber|OrderDate|Quantity"),
                                {"Shareit|R1|7|2024-03-05|2"});
    const auto result = write(targetOf(uri()), *grid, prompter);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(
        m_server.query(m_database,
                       QStringLiteral("SELECT \"ID\", \"OrderID\", pg_typeof(\"OrderNumber\"), "
                                      "pg_typeof(\"OrderDate\"), \"OrderDate\", "
                                      "pg_typeof(\"Quantity\") FROM \"MyOrders1\"")),
        QStringList{"1|Shareit-R1-7|integer|timestamp without time zone|2024-03-05 "
                    "00:00:00|integer"});
    // The made table is the program's whole table: a record number, 26 fields and the two keys.
    QCOMPARE(m_server.query(m_database,
                            QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                           "'\"MyOrders1\"'::regclass AND attnum > 0")),
             QStringList{"29"});
}

void TestPostgresOrders::missingTableDeclinedWritesNothing()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(false, tableQuestionPart());
    const auto result =
        write(targetOf(uri()), *OrdersTestSupport::grid(QStringLiteral("From"), {"x"}), prompter);
    QCOMPARE(result.status, Status::Declined);
    QCOMPARE(m_server.query(m_database, QStringLiteral("SELECT to_regclass('\"MyOrders1\"')")),
             QStringList{"<null>"});
}

void TestPostgresOrders::createRefusesADifferentTable()
{
    QCOMPARE(
        m_server.execute(m_database, QStringLiteral("CREATE TABLE \"MyOrders1\" (\"Vendor\" text, "
                                                    "\"OrderID\" text UNIQUE)")),
        QString());
    ScriptedPrompter prompter;
    const auto result =
        write(targetOf(uri()), *OrdersTestSupport::grid(QStringLiteral("From"), {"x"}), prompter,
              {{}, true, {}});
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("a different table MyOrders1")) &&
                 result.error.contains(QLatin1String("no field OrderDate")),
             qPrintable(result.error));
    QCOMPARE(m_server.query(m_database, QStringLiteral("SELECT count(*) FROM \"MyOrders1\"")),
             QStringList{"0"});
}

void TestPostgresOrders::createKeepsAMatchingTable()
{
    ScriptedPrompter prompter;
    const auto grid =
        OrdersTestSupport::grid(QStringLiteral("From|Reference|OrderNumber"), {"Shareit|R1|1"});
    QCOMPARE(write(targetOf(uri()), *grid, prompter, {{}, true, {}}).status, Status::Written);
    prompter.expectRepeatedMessage(false);
    const auto again = write(targetOf(uri()), *grid, prompter, {{}, true, {}});
    QCOMPARE(again.status, Status::Written);
    QCOMPARE(again.records.skipped, 1);
}

void TestPostgresOrders::connectionLostMidExportStoresNothing()
{
    QStringList rows;
    for (int i = 0; i < 5000; ++i)
        rows << QStringLiteral("Shareit|R%1|%1").arg(i);
    const auto grid = OrdersTestSupport::grid(QStringLiteral("From|Reference|OrderNumber"), rows);
    // The session is ended once rows are being copied, not while it connects or makes the
    // table, which may also wait on a busy machine.
    bool ended = false;
    const auto endSession = [&] {
        if (ended || m_server.query(QStringLiteral("postgres"),
                                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                   "application_name = 'Quorvix' AND query "
                                                   "LIKE 'COPY%'")) != QStringList{"1"})
            return;
        ended = true;
        m_server.execute(QStringLiteral("postgres"),
                         QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE application_name = 'Quorvix'"));
    };
    ScriptedPrompter prompter;
    const auto result = write(targetOf(uri()), *grid, prompter, {{}, true, {}}, {{}, endSession});
    QVERIFY(ended);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("connection to the server was lost")) &&
                 result.error.endsWith(QLatin1String("nothing of this export was stored (the "
                                                     "transaction was rolled back)")),
             qPrintable(result.error));
    QCOMPARE(result.records.added, 0);
    QCOMPARE(m_server.query(m_database, QStringLiteral("SELECT count(*) FROM \"MyOrders1\"")),
             QStringList{"0"});
}

void TestPostgresOrders::serverErrorRollsBackTheWholeExport()
{
    // A team's own table may be stricter than the program's: the server refuses the 3rd value.
    QCOMPARE(m_server.execute(m_database,
                              QStringLiteral("CREATE TABLE \"MyOrders1\" (\"Vendor\" text, "
                                             "\"Street\" varchar(5), \"OrderID\" text UNIQUE, "
                                             "\"MessageKey\" text UNIQUE)")),
             QString());
    const auto grid = OrdersTestSupport::grid(QStringLiteral("From|Street"),
                                              {"a|one", "b|two", "c|far too long", "d|four"});
    ScriptedPrompter prompter;
    const auto result = write(targetOf(uri()), *grid, prompter);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(QLatin1String("too long")) &&
                 result.error.contains(QLatin1String("nothing of this export was stored")),
             qPrintable(result.error));
    QCOMPARE(m_server.query(m_database, QStringLiteral("SELECT count(*) FROM \"MyOrders1\"")),
             QStringList{"0"});
}

void TestPostgresOrders::runExporters(const QList<QStringList> &arguments, int *added, int *skipped)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QStringList &programArguments : arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/orders_export_helper"),
                       programArguments);
        QVERIFY(process->waitForStarted() && process->waitForReadyRead(kProcessTimeoutMs));
        QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
        programs.push_back(std::move(process));
    }
    for (const auto &process : programs)
        process->write("go\n");
    static const QRegularExpression counts(QStringLiteral("added=(\\d+) skipped=(\\d+)"));
    for (const auto &process : programs) {
        QVERIFY(process->waitForFinished(kProcessTimeoutMs));
        QCOMPARE(process->exitCode(), 0);
        const auto match = counts.match(QString::fromUtf8(process->readAll()));
        QVERIFY(match.hasMatch());
        *added += match.captured(1).toInt();
        *skipped += match.captured(2).toInt();
    }
}

void TestPostgresOrders::fourProgramsExportOverlappingOrders()
{
    // Each program exports a grid of its own: half of its keys are shared with the next one,
    // in another order, and every fifth row has no key.
    QCOMPARE(m_server.execute(m_database, PostgresOrdersSchema::definition().join(u';')),
             QString());
    constexpr int kPrograms = 4;
    constexpr int kRows = 2000;
    QList<QStringList> arguments;
    for (int program = 0; program < kPrograms; ++program) {
        arguments << QStringList{QStringLiteral("export-postgresql"), uri(), QString::number(kRows),
                                 QString::number(program)};
    }
    int added = 0;
    int skipped = 0;
    runExporters(arguments, &added, &skipped);
    if (QTest::currentTestFailed())
        return;
    QSet<QString> keys;
    int keyless = 0;
    for (int program = 0; program < kPrograms; ++program) {
        const auto grid = OrdersTestSupport::overlappingGrid(kRows, program);
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->cell(row, 2).isEmpty())
                ++keyless;
            else
                keys.insert(grid->cell(row, 2) + grid->cell(row, 3));
        }
    }
    QCOMPARE(
        m_server.query(m_database,
                       QStringLiteral("SELECT count(\"OrderID\"), count(DISTINCT \"OrderID\"), "
                                      "count(*) - count(\"OrderID\") FROM \"MyOrders1\"")),
        QStringList{QStringLiteral("%1|%1|%2").arg(keys.size()).arg(keyless)});
    QCOMPARE(added, keys.size() + keyless);
    QCOMPARE(added + skipped, kPrograms * kRows);
}

// The same mail without order keys from two programs at once: the unique index of MessageKey
// decides, each message is stored once and the counts add up.
void TestPostgresOrders::twoProgramsExportTheSameMessages()
{
    QCOMPARE(m_server.execute(m_database, PostgresOrdersSchema::definition().join(u';')),
             QString());
    constexpr int kRows = 2000;
    const QStringList arguments{QStringLiteral("export-postgresql-messages"), uri(),
                                QString::number(kRows)};
    int added = 0;
    int skipped = 0;
    runExporters({arguments, arguments}, &added, &skipped);
    if (QTest::currentTestFailed())
        return;
    const int messages = kRows / 2;
    QCOMPARE(m_server.query(m_database,
                            QStringLiteral("SELECT count(*), count(DISTINCT \"MessageKey\"), "
                                           "count(\"OrderID\") FROM \"MyOrders1\"")),
             QStringList{QStringLiteral("%1|%1|0").arg(messages)});
    QCOMPARE(added, messages);
    QCOMPARE(skipped, 2 * kRows - messages);
}

QTEST_GUILESS_MAIN(TestPostgresOrders)
#include "tst_postgresorders.moc"
