#include "common/AppInfo.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The built quorvix-cli, run as a user would run it.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data();
    void options();
    void showJsonIsOneObjectPerFile();
    void twoProcessesStoreEachOrderOnce();
    void everyResellerIntoOneDatabase();

private:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    static Result run(const QStringList &arguments);
};

TestCli::Result TestCli::run(const QStringList &arguments)
{
    QProcess process;
    process.start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    if (!process.waitForFinished(60000))
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutPart");
    QTest::addColumn<QString>("stderrPart");

    const QString version = QStringLiteral("Quorvix ") + AppInfo::versionText() + QLatin1Char('\n');
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: quorvix-cli"
                            << "";
    QTest::newRow("nothing") << QStringList() << 2 << ""
                             << "Usage: quorvix-cli";
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << ""
                             << "'--frobnicate'";
    QTest::newRow("--help lists show")
        << QStringList{"--help"} << 0 << "show [--json] [-t TEMPLATE...] FILE..."
        << "";
    QTest::newRow("show --help") << QStringList{"show", "--help"} << 0 << "Usage: quorvix-cli show"
                                 << "";
    QTest::newRow("show without a file") << QStringList{"show"} << 2 << ""
                                         << "no file given";
    QTest::newRow("show, unknown option") << QStringList{"show", "--xml", "a.eml"} << 2 << ""
                                          << "'--xml'";
    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/");
    const QString missing = mail + QStringLiteral("no-such.eml");
    QTest::newRow("show, a missing file among others")
        << QStringList{"show", missing, mail + "single/plain-utf8.eml"} << 1
        << "Subject:            Order 1001"
        << QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing);
    QTest::newRow("show, a still-encoded message: its note")
        << QStringList{"show", "--json", mail + "multipart/pgp-encrypted.eml"} << 0
        << "\"format\":\"mime\""
        << "pgp-encrypted.eml: IdMessage1->IsEncoded";
    QTest::newRow("show, a file named like an option after --")
        << QStringList{"show", "--", "--json"} << 1 << ""
        << "Cannot open file \"--json\"";
}

void TestCli::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutPart);
    QFETCH(QString, stderrPart);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(stdoutPart), qPrintable(result.out));
    QVERIFY2(result.err.contains(stderrPart), qPrintable(result.err));
    if (stdoutPart.startsWith(QLatin1String("Quorvix ")))
        QCOMPARE(result.out, stdoutPart);
}

// What scripts rely on: one JSON object per line and file, with the documented keys.
void TestCli::showJsonIsOneObjectPerFile()
{
    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/");
    const Result result = run({QStringLiteral("show"), QStringLiteral("--json"),
                               mail + QStringLiteral("msg/unicode.msg"),
                               mail + QStringLiteral("headers/date-missing.eml")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList keys = {"charset", "cte",  "date",  "ext",       "file",
                              "format",  "from", "lines", "raw_lines", "subject"};
    for (const QString &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        QCOMPARE(object.keys(), keys);
    }
    const QJsonObject msg = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(msg.value(QStringLiteral("format")).toString(), QStringLiteral("msg"));
    QCOMPARE(msg.value(QStringLiteral("date")).toString(),
             QStringLiteral("2024-03-05T15:30:00+01:00"));
    QCOMPARE(msg.value(QStringLiteral("subject")).toString(),
             QStringLiteral("Заказ № 1001 – Grüße"));
    const QJsonObject undated = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QVERIFY(undated.value(QStringLiteral("date")).isNull());
}

namespace {

// Copies of a ShareIt order notification, each with its own order number.
QStringList writeShareitOrders(const QString &folder, int count)
{
    QFile source(TestEnvironment::dataDir() + QStringLiteral("/mail/resellers/shareit-order.eml"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray mail = source.readAll();
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QByteArray copy = mail;
        copy.replace("81234567", QByteArray::number(70000000 + i));
        const QString path = folder + QStringLiteral("/order%1.eml").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size())
            return {};
        paths << path;
    }
    return paths;
}

// The numbers of "Records added: A, already in the database: S" in a program's error output.
QPair<int, int> recordCounts(const QString &err)
{
    static const QRegularExpression counts(
        QStringLiteral("Records added: (\\d+), already in the database: (\\d+)"));
    const QRegularExpressionMatch match = counts.match(err);
    return match.hasMatch() ? qMakePair(match.captured(1).toInt(), match.captured(2).toInt())
                            : qMakePair(-1, -1);
}

} // namespace

// Two programs exporting the same orders into one database at the same time: neither fails while
// the other holds the database, and every order is stored once.
void TestCli::twoProcessesStoreEachOrderOnce()
{
    QTemporaryDir folder;
    constexpr int kOrders = 150;
    const QStringList mails = writeShareitOrders(folder.path(), kOrders);
    QCOMPARE(mails.size(), kOrders);
    const QString database = folder.filePath(QStringLiteral("MyOrders.mdb"));
    const QStringList arguments =
        QStringList{QStringLiteral("parse"),
                    QStringLiteral("-t"),
                    TestEnvironment::dataDir() + QStringLiteral("/templates/resellers/shareit.txt"),
                    QStringLiteral("-o"),
                    database,
                    QStringLiteral("--create"),
                    folder.path()};
    QProcess first;
    QProcess second;
    for (QProcess *process : {&first, &second})
        process->start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    int added = 0;
    int skipped = 0;
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(120000));
        const QString err = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(process->exitCode() == 0, qPrintable(err));
        const QPair<int, int> counts = recordCounts(err);
        added += counts.first;
        skipped += counts.second;
    }
    QCOMPARE(added, kOrders);
    QCOMPARE(skipped, kOrders);

    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT OrderID) FROM MyOrders1"),
                        db);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), kOrders);
        QCOMPARE(query.value(1).toInt(), kOrders);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

namespace {

QString mail(const QString &relative)
{
    return TestEnvironment::dataDir() + QStringLiteral("/mail/") + relative;
}

// "-t TEMPLATE" for every reseller's template.
QStringList resellerTemplates()
{
    QStringList arguments;
    const QDir folder(TestEnvironment::dataDir() + QStringLiteral("/templates/resellers"));
    for (const QString &name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files))
        arguments << QStringLiteral("-t") << folder.filePath(name);
    return arguments;
}

} // namespace

// The orders of every reseller the program knows, parsed together and exported into one
// database: every order is stored, and a second export stores none twice.
void TestCli::everyResellerIntoOneDatabase()
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("mixed.mdb"));
    const QStringList arguments =
        QStringList{QStringLiteral("parse")} + resellerTemplates() +
        QStringList{QStringLiteral("-o"), database, QStringLiteral("--create"), mail("resellers")};
    const Result first = run(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // Eight notifications, one of them a refund, which gets no row.
    QCOMPARE(recordCounts(first.err), qMakePair(7, 0));

    const Result second = run(arguments);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    const QPair<int, int> again = recordCounts(second.err);
    QCOMPARE(again.first + again.second, 7);
    QVERIFY(again.second >= 3);
    QCOMPARE(second.err.count(QLatin1String(" is already in the database !")), again.second);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
