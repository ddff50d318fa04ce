#include "PostgresTestServer.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// quorvix-cli exporting into the orders database on a PostgreSQL server, run as a user would.
class TestCliPostgres : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void createThenAppend();
    void missingTableWithoutCreate();
    void olderTableIsUpgradedOnlyWithUpgrade();
    void passwordInTheAddressIsRefused();
    void passwordFromPgpassword();

private:
    struct Result {
        int exitCode;
        QString err;
    };
    Result parseInto(
        const QString &output, const QStringList &more = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const;

    PostgresTestServer m_server;
    int m_databases = 0;
    QString m_database;
};

void TestCliPostgres::initTestCase()
{
    const QString cause = m_server.start();
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
}

void TestCliPostgres::init()
{
    m_database = QStringLiteral("cli%1").arg(++m_databases);
    QCOMPARE(m_server.createDatabase(m_database), QString());
}

TestCliPostgres::Result TestCliPostgres::parseInto(const QString &output, const QStringList &more,
                                                   const QProcessEnvironment &environment) const
{
    const QString data = TestEnvironment::dataDir();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"),
                  QStringList{QStringLiteral("parse"), QStringLiteral("-t"),
                              data + QStringLiteral("/templates/resellers/shareit.txt"),
                              QStringLiteral("-o"), output} +
                      more +
                      QStringList{data + QStringLiteral("/mail/resellers/shareit-order.eml")});
    if (!process.waitForFinished(120000))
        return {-1, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

void TestCliPostgres::createThenAppend()
{
    const QString uri = m_server.socketUri(m_database);
    const Result first = parseInto(uri, {QStringLiteral("--create")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY2(first.err.contains(QLatin1String("Records added: 1, already in the database: 0")),
             qPrintable(first.err));
    const Result second = parseInto(uri);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    QVERIFY2(second.err.contains(QLatin1String("Records added: 0, already in the database: 1")) &&
                 second.err.contains(QLatin1String(" is already in the database !")),
             qPrintable(second.err));
    QCOMPARE(m_server.query(m_database, QStringLiteral("SELECT count(*) FROM \"MyOrders1\"")),
             QStringList{"1"});
}

void TestCliPostgres::missingTableWithoutCreate()
{
    const Result result = parseInto(m_server.socketUri(m_database));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QLatin1String("has no table MyOrders1")) &&
                 result.err.contains(QLatin1String("[no]")),
             qPrintable(result.err));
}

// A table of an earlier version (no MessageKey) is changed only with --upgrade; a server's
// database has no backup copy, and the refusal does not promise one.
void TestCliPostgres::olderTableIsUpgradedOnlyWithUpgrade()
{
    const QString uri = m_server.socketUri(m_database);
    QCOMPARE(parseInto(uri, {QStringLiteral("--create")}).exitCode, 0);
    QCOMPARE(
        m_server.execute(m_database,
                         QStringLiteral("ALTER TABLE \"MyOrders1\" DROP COLUMN \"MessageKey\"")),
        QString());
    const QString fields = QStringLiteral(
        "SELECT count(*) FROM information_schema.columns WHERE column_name = 'MessageKey'");

    const Result refused = parseInto(uri);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("has no field MessageKey yet")) &&
                 refused.err.contains(QLatin1String("run again with --upgrade")) &&
                 !refused.err.contains(QLatin1String("backup")),
             qPrintable(refused.err));
    QCOMPARE(m_server.query(m_database, fields), QStringList{"0"});

    const Result upgraded = parseInto(uri, {QStringLiteral("--upgrade")});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
    // The order stored before the upgrade is known by its order key.
    QVERIFY2(upgraded.err.contains(QLatin1String("Records added: 0, already in the database: 1")),
             qPrintable(upgraded.err));
    QCOMPARE(m_server.query(m_database, fields), QStringList{"1"});
}

void TestCliPostgres::passwordInTheAddressIsRefused()
{
    const Result result = parseInto(QStringLiteral("postgresql://ann:hunter2@127.0.0.1:%1/%2")
                                        .arg(m_server.port())
                                        .arg(m_database));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QLatin1String("PGPASSWORD")) &&
                 !result.err.contains(QLatin1String("hunter2")),
             qPrintable(result.err));
}

void TestCliPostgres::passwordFromPgpassword()
{
    const QString uri = m_server.tcpUri(m_database, PostgresTestServer::passwordUser());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    const Result without = parseInto(uri, {QStringLiteral("--create")}, environment);
    QCOMPARE(without.exitCode, 1);
    QVERIFY2(without.err.contains(QLatin1String("PGPASSWORD or ~/.pgpass")),
             qPrintable(without.err));

    environment.insert(QStringLiteral("PGPASSWORD"), PostgresTestServer::password());
    const Result with = parseInto(uri, {QStringLiteral("--create")}, environment);
    QVERIFY2(with.exitCode == 0, qPrintable(with.err));
    QVERIFY2(with.err.contains(QLatin1String("Records added: 1")), qPrintable(with.err));
}

QTEST_GUILESS_MAIN(TestCliPostgres)
#include "tst_clipostgres.moc"
