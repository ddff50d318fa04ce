#include "common/AppInfo.h"
#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The built quorvix-cli, run as a user would run it.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data();
    void options();
    void showJsonIsOneObjectPerFile();
    void twoProcessesStoreEachOrderOnce();
    void mailboxesGiveARowPerMessage();
    void unreadableMaildirMessageIsSkipped();

private:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    static Result run(const QStringList &arguments, const QString &program = {});
};

TestCli::Result TestCli::run(const QStringList &arguments, const QString &program)
{
    QProcess process;
    process.start(program.isEmpty() ? TestEnvironment::binDir() + QStringLiteral("/quorvix-cli")
                                    : program,
                  arguments);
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

QByteArray orderMail(int number)
{
    const QByteArray text = QByteArray::number(number);
    return MimeMessageBuilder()
        .header("Subject", "Order " + text)
        .body("Order: " + text + "\r\n")
        .build();
}

} // namespace

void TestCli::mailboxesGiveARowPerMessage()
{
    QTemporaryDir dir;
    const QString inbox = dir.filePath(QStringLiteral("Inbox"));
    const QString maildir = dir.filePath(QStringLiteral("Maildir"));
    MailboxWriter::write(inbox, MailboxWriter::mbox({orderMail(1), orderMail(2)}));
    MailboxWriter::maildir(maildir, {{QStringLiteral("new/1700000000.M1P1.host"), orderMail(3)}});
    const QString mixed = TestEnvironment::dataDir() + QStringLiteral("/templates/mixed.txt");

    const Result shown = run({QStringLiteral("show"), QStringLiteral("--json"), inbox, maildir});
    QCOMPARE(shown.exitCode, 0);
    QStringList files;
    for (const QString &line : shown.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        files << QJsonDocument::fromJson(line.toUtf8()).object().value(u"file").toString();
    QCOMPARE(files, (QStringList{inbox + QStringLiteral("#1"), inbox + QStringLiteral("#2"),
                                 maildir + QStringLiteral("/new/1700000000.M1P1.host")}));

    const Result parsed = run({QStringLiteral("parse"), QStringLiteral("--no-date"),
                               QStringLiteral("-t"), mixed, dir.path()});
    QCOMPARE(parsed.exitCode, 0);
    const QStringList rows = parsed.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[1].startsWith(QStringLiteral("\"Inbox#1\"")), qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith(QStringLiteral("\"Inbox#2\"")), qPrintable(rows[2]));
    QVERIFY2(rows[3].startsWith(QStringLiteral("\"1700000000.M1P1.host\"")), qPrintable(rows[3]));
}

// A message file of a Maildir that its user may not read: the run goes on with the others, names
// the mailbox and the message, and ends with 1. Root reads every file, so the run is made as an
// unprivileged user, in a folder that user owns, with a copy of the program it can reach.
void TestCli::unreadableMaildirMessageIsSkipped()
{
    const bool root = ::geteuid() == 0;
    const QString setpriv = QStringLiteral("/usr/bin/setpriv");
    if (root && !QFile::exists(setpriv))
        QSKIP("Running as root without setpriv to become an unprivileged user.");
    QTemporaryDir dir(QStringLiteral("/tmp/quorvix-cli-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString maildir = dir.filePath(QStringLiteral("Maildir"));
    MailboxWriter::maildir(maildir,
                           {{QStringLiteral("cur/1700000001.M1P1.host:2,S"), orderMail(1)},
                            {QStringLiteral("cur/1700000002.M1P1.host:2,S"), orderMail(2)},
                            {QStringLiteral("cur/1700000003.M1P1.host:2,S"), orderMail(3)}});
    const QString locked = maildir + QStringLiteral("/cur/1700000002.M1P1.host:2,S");
    const QString mixed = dir.filePath(QStringLiteral("mixed.txt"));
    QVERIFY(
        QFile::copy(TestEnvironment::dataDir() + QStringLiteral("/templates/mixed.txt"), mixed));
    QString program = TestEnvironment::binDir() + QStringLiteral("/quorvix-cli");
    QStringList arguments = {QStringLiteral("parse"), QStringLiteral("--no-date"),
                             QStringLiteral("-t"), mixed, maildir};
    if (root) {
        const QString copy = dir.filePath(QStringLiteral("quorvix-cli"));
        QVERIFY(QFile::copy(program, copy));
        QFile::copy(TestEnvironment::binDir() + QStringLiteral("/resellers.json"),
                    dir.filePath(QStringLiteral("resellers.json")));
        constexpr uid_t kNobody = 65534;
        QProcess chown;
        chown.start(QStringLiteral("chown"),
                    {QStringLiteral("-R"), QStringLiteral("65534:65534"), dir.path()});
        QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
        arguments.prepend(copy);
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                QStringLiteral("--regid=%1").arg(kNobody),
                                QStringLiteral("--clear-groups")} +
                    arguments;
        program = setpriv;
    }
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const Result result = run(arguments, program);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(
        result.err.contains(QStringLiteral("\"%1\", message 2: could not be read and was skipped: "
                                           "Permission denied")
                                .arg(maildir)),
        qPrintable(result.err));
    const QStringList rows = result.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    QVERIFY2(rows[1].startsWith(QStringLiteral("\"1700000001.")), qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith(QStringLiteral("\"1700000003.")), qPrintable(rows[2]));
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

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
