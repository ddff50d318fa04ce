#include "DovecotTestServer.h"
#include "MimeMessageBuilder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The built quorvix-cli reading folders of a throwaway Dovecot server, as a user would run it:
// the password from QUORVIX_IMAP_PASSWORD, the remembered states and certificates in the test's
// own application-data folder.
class TestCliImap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newOnlyTwiceParsesOnlyTheNewMessages();
    void stateIsKeptOnlyWhenTheOutputWasWritten();
    void untrustedCertificateIsRefusedThenTrusted();
    void wrongPasswordNamesTheAccount();
    void showNamesEachMessageByUid();

private:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    // `dataHome`: another application-data root (XDG_DATA_HOME) than the test's.
    static Result run(const QStringList &arguments,
                      const QString &password = DovecotTestServer::password(),
                      const QString &dataHome = {});
    // The CSV's rows after the title row.
    static QStringList rows(const Result &result);
    Result parse(const QString &folder, const QStringList &options = {}) const;

    DovecotTestServer m_server;
    QString m_template;
};

namespace {

QByteArray orderMail(int number)
{
    const QByteArray text = QByteArray::number(number);
    return MimeMessageBuilder()
        .header("Subject", "Order " + text)
        .body("Order: " + text + "\r\nCustomer: Buyer " + text + "\r\n")
        .build();
}

QList<QByteArray> orderMails(int first, int count)
{
    QList<QByteArray> mails;
    for (int i = first; i < first + count; ++i)
        mails << orderMail(i);
    return mails;
}

QList<QByteArray> resellerMails()
{
    QList<QByteArray> mails;
    const QDir dir(TestEnvironment::dataDir() + QStringLiteral("/mail/resellers"));
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            mails << file.readAll();
    }
    return mails;
}

} // namespace

TestCliImap::Result TestCliImap::run(const QStringList &arguments, const QString &password,
                                     const QString &dataHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVIX_IMAP_PASSWORD"), password);
    if (!dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList TestCliImap::rows(const Result &result)
{
    return result.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
}

TestCliImap::Result TestCliImap::parse(const QString &folder, const QStringList &options) const
{
    return run(QStringList{QStringLiteral("parse"), QStringLiteral("--no-date"),
                           QStringLiteral("-t"), m_template} +
               options + QStringList{m_server.url(folder)});
}

void TestCliImap::initTestCase()
{
    const QString cause = m_server.start();
    if (cause.startsWith(QLatin1String("no Dovecot")))
        QSKIP(qPrintable(cause));
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
    m_template = TestEnvironment::dataDir() + QStringLiteral("/templates/mixed.txt");
    // Every later run trusts the server's self-signed certificate, remembered by the first.
    const Result trusted = run({QStringLiteral("parse"), QStringLiteral("-t"), m_template,
                                QStringLiteral("--trust-certificate"), m_server.fingerprint(),
                                m_server.url(QStringLiteral("INBOX"))});
    QCOMPARE(trusted.exitCode, 0);
}

void TestCliImap::newOnlyTwiceParsesOnlyTheNewMessages()
{
    const QString folder = QStringLiteral("Orders");
    const QList<QByteArray> resellers = resellerMails();
    QVERIFY(resellers.size() >= 5);
    QCOMPARE(m_server.append(folder, resellers + orderMails(1, 3)), QString());
    const QStringList flagsBefore = m_server.flags(folder);

    const Result first = parse(folder, {QStringLiteral("--new-only")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QStringList firstRows = rows(first);
    // A reseller's notification that its filter skips (a refund) has no row.
    QVERIFY(firstRows.size() >= resellers.size());
    QVERIFY2(firstRows.first().startsWith(QStringLiteral("\"Orders;UID=1\"")),
             qPrintable(firstRows.first()));
    QVERIFY(firstRows.last().contains(QLatin1String("\"Buyer 3\"")));

    QCOMPARE(m_server.append(folder, orderMails(4, 2)), QString());
    const Result second = parse(folder, {QStringLiteral("--new-only")});
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    const QStringList secondRows = rows(second);
    QCOMPARE(secondRows.size(), 2);
    const int next = int(resellers.size()) + 4;
    QVERIFY2(secondRows.at(0).startsWith(QStringLiteral("\"Orders;UID=%1\"").arg(next)),
             qPrintable(secondRows.at(0)));
    QVERIFY(secondRows.at(1).contains(QLatin1String("\"Buyer 5\"")));

    const Result third = parse(folder, {QStringLiteral("--new-only")});
    QCOMPARE(third.exitCode, 0);
    QCOMPARE(rows(third).size(), 0);
    // Without --new-only every message again, and nothing on the server changed.
    QCOMPARE(rows(parse(folder)).size(), firstRows.size() + 2);
    QStringList flagsAfter = m_server.flags(folder);
    QCOMPARE(flagsAfter.mid(0, flagsBefore.size()), flagsBefore);
    QVERIFY(!flagsAfter.join(u' ').contains(QLatin1String("\\Seen")));
}

void TestCliImap::stateIsKeptOnlyWhenTheOutputWasWritten()
{
    const QString folder = QStringLiteral("Failing");
    QCOMPARE(m_server.append(folder, orderMails(1, 4)), QString());
    QTemporaryDir dir;
    // A folder path through a file: no user, root neither, can write there.
    QFile plainFile(dir.filePath(QStringLiteral("file")));
    QVERIFY(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    const QString blocked = dir.filePath(QStringLiteral("file/out.csv"));
    const Result failed =
        parse(folder, {QStringLiteral("--new-only"), QStringLiteral("-o"), blocked});
    QCOMPARE(failed.exitCode, 1);
    const QString written = dir.filePath(QStringLiteral("out.csv"));
    const Result exported =
        parse(folder, {QStringLiteral("--new-only"), QStringLiteral("-o"), written});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("Failing;UID="), 4);
    QCOMPARE(rows(parse(folder, {QStringLiteral("--new-only")})).size(), 0);
}

void TestCliImap::untrustedCertificateIsRefusedThenTrusted()
{
    // A fresh application-data folder knows no certificate.
    QTemporaryDir home;
    const QString dataHome = home.filePath(QStringLiteral("data"));
    const QStringList inbox{QStringLiteral("parse"), QStringLiteral("-t"), m_template,
                            m_server.url(QStringLiteral("INBOX"))};
    const Result refused = run(inbox, DovecotTestServer::password(), dataHome);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(m_server.fingerprint()), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QLatin1String("127.0.0.1")), qPrintable(refused.err));
    // How to trust it, since nothing is asked on the command line.
    QVERIFY2(refused.err.contains(QStringLiteral("--trust-certificate ") + m_server.fingerprint()),
             qPrintable(refused.err));
    QCOMPARE(rows(refused).size(), 0);

    const QStringList trusting =
        inbox.first(1) +
        QStringList{QStringLiteral("--trust-certificate"), m_server.fingerprint().toLower()} +
        inbox.mid(1);
    QCOMPARE(run(trusting, DovecotTestServer::password(), dataHome).exitCode, 0);
    QCOMPARE(run(inbox, DovecotTestServer::password(), dataHome).exitCode, 0); // remembered
    QVERIFY(QFile::exists(dataHome + QStringLiteral("/Quorvix/imap-trusted-certificates.json")));
}

void TestCliImap::wrongPasswordNamesTheAccount()
{
    const Result result = run({QStringLiteral("parse"), QStringLiteral("-t"), m_template,
                               m_server.url(QStringLiteral("INBOX"))},
                              QStringLiteral("wrong"));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(m_server.url(QStringLiteral("INBOX"))), qPrintable(result.err));
    QVERIFY2(result.err.contains(QLatin1String("refused the user name tester")),
             qPrintable(result.err));
    QVERIFY(!result.err.contains(QLatin1String("wrong")));

    // A password written into the URL is refused, and not repeated.
    QString withPassword = m_server.url(QStringLiteral("INBOX"));
    withPassword.replace(QStringLiteral("tester@"), QStringLiteral("tester:hunter2@"));
    const Result refused =
        run({QStringLiteral("parse"), QStringLiteral("-t"), m_template, withPassword});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("a password does not belong in it")),
             qPrintable(refused.err));
    QVERIFY2(!refused.err.contains(QLatin1String("hunter2")), qPrintable(refused.err));
}

void TestCliImap::showNamesEachMessageByUid()
{
    const QString folder = QStringLiteral("Shown");
    QCOMPARE(m_server.append(folder, orderMails(1, 2)), QString());
    const QStringList flagsBefore = m_server.flags(folder);
    const Result shown = run({QStringLiteral("show"), m_server.url(folder)});
    QVERIFY2(shown.exitCode == 0, qPrintable(shown.err));
    QVERIFY(shown.out.contains(m_server.url(folder) + QStringLiteral(";UID=1")));
    QVERIFY(shown.out.contains(m_server.url(folder) + QStringLiteral(";UID=2")));
    QCOMPARE(m_server.flags(folder), flagsBefore);
    QCOMPARE(flagsBefore.size(), 2);
}

QTEST_GUILESS_MAIN(TestCliImap)
#include "tst_cliimap.moc"
