#include "lang/LanguageFileReader.h"
#include "mail/imap/FolderName.h"
#include "mail/imap/FolderStates.h"
#include "mail/imap/ImapSession.h"
#include "mail/imap/ImapUrl.h"
#include "mail/imap/SystemRootCheck.h"
#include "mail/imap/TrustedCertificates.h"
#include "ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// With openssl in `dir`: an authority of its own (authority.pem) and the certificate it signed
// for a server called mail.example.com at 127.0.0.1 (server.pem). The empty text, or the cause.
QString makeSignedChain(const QString &dir)
{
    const auto path = [&dir](const char *name) {
        return dir + QLatin1Char('/') + QLatin1String(name);
    };
    const QStringList ecKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(path("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=DNS:mail.example.com,IP:127.0.0.1\n"
                         "extendedKeyUsage=serverAuth\n") < 0)
        return QStringLiteral("cannot write the extensions");
    extensions.close();
    const QList<QStringList> steps{
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
            QStringList{QStringLiteral("-keyout"), path("authority.key"), QStringLiteral("-out"),
                        path("authority.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=Test Authority")},
        QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
            QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"),
                        path("server.csr"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=mail.example.com")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
         QStringLiteral("-CA"), path("authority.pem"), QStringLiteral("-CAkey"),
         path("authority.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
         QStringLiteral("2"), QStringLiteral("-extfile"), path("server.ext"),
         QStringLiteral("-out"), path("server.pem")}};
    for (const QStringList &step : steps) {
        if (QString cause = ServerProcess::run(QStringLiteral("openssl"), step, {}, 60000);
            !cause.isEmpty())
            return cause;
    }
    return {};
}

QByteArray derOf(const QString &pemFile)
{
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QSslCertificate(file.readAll(), QSsl::Pem).toDer();
}

} // namespace

Q_DECLARE_METATYPE(ImapUrl::Security)

class TestImapUrl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        using S = ImapUrl::Security;
        QTest::addColumn<QString>("text");
        QTest::addColumn<ImapUrl::Security>("security");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("imaps, default port")
            << "imaps://orders@mail.example.com/INBOX" << S::Tls << "orders"
            << "mail.example.com" << 993 << "INBOX"
            << "imaps://orders@mail.example.com/INBOX";
        QTest::newRow("own port, sub-folder")
            << "imaps://orders@mail.example.com:1993/Shop/2026" << S::Tls << "orders"
            << "mail.example.com" << 1993 << "Shop/2026"
            << "imaps://orders@mail.example.com:1993/Shop/2026";
        QTest::newRow("no folder is INBOX")
            << "imaps://orders@mail.example.com" << S::Tls << "orders"
            << "mail.example.com" << 993 << "INBOX"
            << "imaps://orders@mail.example.com/INBOX";
        QTest::newRow("imap is STARTTLS")
            << "imap://orders@mail.example.com/INBOX" << S::StartTls << "orders"
            << "mail.example.com" << 143 << "INBOX"
            << "imap://orders@mail.example.com/INBOX";
        QTest::newRow("imap to loopback is plain")
            << "imap://orders@127.0.0.1:1143/INBOX" << S::None << "orders"
            << "127.0.0.1" << 1143 << "INBOX"
            << "imap://orders@127.0.0.1:1143/INBOX";
        QTest::newRow("localhost is loopback")
            << "IMAP://orders@localhost/INBOX" << S::None << "orders"
            << "localhost" << 143 << "INBOX"
            << "imap://orders@localhost/INBOX";
        QTest::newRow("address as user, encoded folder")
            << "imaps://orders%40shop.example@mail.example.com/My%20Orders" << S::Tls
            << "orders@shop.example"
            << "mail.example.com" << 993 << "My Orders"
            << "imaps://orders%40shop.example@mail.example.com/My Orders";
        QTest::newRow("Cyrillic folder")
            << QStringLiteral("imaps://u@h.example/Заказы") << S::Tls << "u"
            << "h.example" << 993 << QStringLiteral("Заказы")
            << QStringLiteral("imaps://u@h.example/Заказы");
    }

    void parse()
    {
        QFETCH(QString, text);
        QString error;
        const std::optional<ImapUrl> url = ImapUrl::parse(text, &error);
        QVERIFY2(url, qPrintable(error));
        QTEST(url->security, "security");
        QTEST(url->user, "user");
        QTEST(url->host, "host");
        QTEST(url->port, "port");
        QTEST(url->folder, "folder");
        QTEST(url->toString(), "shown");
        QCOMPARE(ImapUrl::parse(url->toString(), nullptr), url);
    }

    void messageLocation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<uint>("uid");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("folderText");
        QTest::newRow("as the program names it")
            << "imaps://u@mail.example.com:1993/INBOX;UID=4711"
            << "INBOX" << 4711U << "imaps://u@mail.example.com:1993/INBOX;UID=4711"
            << "imaps://u@mail.example.com:1993/INBOX";
        QTest::newRow("slash before the UID")
            << "imaps://u@mail.example.com/Shop/2026/;UID=5"
            << "Shop/2026" << 5U << "imaps://u@mail.example.com/Shop/2026;UID=5"
            << "imaps://u@mail.example.com/Shop/2026/";
        QTest::newRow("letter case") << "imaps://u@mail.example.com/INBOX;uid=9"
                                     << "INBOX" << 9U << "imaps://u@mail.example.com/INBOX;UID=9"
                                     << "imaps://u@mail.example.com/INBOX";
        QTest::newRow("encoded folder")
            << "imaps://u@mail.example.com/My%20Orders;UID=12"
            << "My Orders" << 12U << "imaps://u@mail.example.com/My Orders;UID=12"
            << "imaps://u@mail.example.com/My%20Orders";
        QTest::newRow("Cyrillic folder, highest UID")
            << QStringLiteral("imaps://u@h.example/Заказы;UID=4294967295")
            << QStringLiteral("Заказы") << 4294967295U
            << QStringLiteral("imaps://u@h.example/Заказы;UID=4294967295")
            << QStringLiteral("imaps://u@h.example/Заказы");
        QTest::newRow("a folder's semicolon is no UID")
            << "imaps://u@mail.example.com/A;UID=1/B"
            << "A;UID=1/B" << 0U << "imaps://u@mail.example.com/A;UID=1/B"
            << "imaps://u@mail.example.com/A;UID=1/B";
    }

    void messageLocation()
    {
        QFETCH(QString, text);
        QString error;
        const std::optional<ImapUrl> url = ImapUrl::parse(text, &error);
        QVERIFY2(url, qPrintable(error));
        QTEST(url->folder, "folder");
        QTEST(uint(url->uid), "uid");
        QTEST(url->toString(), "shown");
        QTEST(ImapUrl::withoutUid(text), "folderText");
        QCOMPARE(ImapUrl::parse(url->toString(), nullptr), url);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no user") << "imaps://mail.example.com/INBOX"
                                 << "names no user";
        QTest::newRow("password") << "imaps://u:secret@mail.example.com/INBOX"
                                  << "a password does not belong";
        QTest::newRow("other scheme") << "pop3://u@mail.example.com/"
                                      << "imaps://";
        QTest::newRow("query") << "imaps://u@mail.example.com/INBOX?SEEN"
                               << "after the folder";
        QTest::newRow("password with a raw slash") << "imaps://u:se/cret@mail.example.com/INBOX"
                                                   << "Invalid port";
        QTest::newRow("UID no number") << "imaps://u@mail.example.com/INBOX;UID=first"
                                       << "UID is no number";
        QTest::newRow("UID 0") << "imaps://u@mail.example.com/INBOX;UID=0"
                               << "UID is no number";
        QTest::newRow("UID too large") << "imaps://u@mail.example.com/INBOX;UID=4294967296"
                                       << "UID is no number";
    }

    void refused()
    {
        QFETCH(QString, text);
        QString error;
        QFETCH(QString, cause);
        QVERIFY(!ImapUrl::parse(text, &error));
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("cret")), qPrintable(error));
    }

    void accountAndServer()
    {
        const ImapUrl url = *ImapUrl::parse(QStringLiteral("imaps://u@[::1]/INBOX"), nullptr);
        QCOMPARE(url.account(), QStringLiteral("imaps://u@[::1]:993"));
        QCOMPARE(url.server(), QStringLiteral("[::1]:993"));
        QVERIFY(ImapUrl::isLoopback(url.host));
        QVERIFY(!ImapUrl::isLoopback(QStringLiteral("192.168.1.1")));
    }

    void folderName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("ASCII") << "INBOX" << QByteArray("INBOX");
        QTest::newRow("ampersand") << "Tom & Jerry" << QByteArray("Tom &- Jerry");
        QTest::newRow("Cyrillic") << QStringLiteral("Заказы") << QByteArray("&BBcEMAQ6BDAENwRL-");
        QTest::newRow("mixed") << QStringLiteral("Orders/Müller")
                               << QByteArray("Orders/M&APw-ller");
        QTest::newRow("Japanese") << QStringLiteral("台北") << QByteArray("&U,BTFw-");
    }

    void folderName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, encoded);
        QCOMPARE(FolderName::encode(name), encoded);
        QCOMPARE(FolderName::decode(encoded), name);
    }

    void folderStatesRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sub/states.json"));
        FolderStates states(path);
        QCOMPARE(states.load(LanguageFileReader()), QString()); // no file: no state
        states.setState(QStringLiteral("imaps://u@h:993/INBOX"), {4000000000U, 4711});
        QCOMPARE(states.save(), QString());
        FolderStates read(path);
        QCOMPARE(read.load(LanguageFileReader()), QString());
        QCOMPARE(read.state(QStringLiteral("imaps://u@h:993/INBOX")),
                 (FolderStates::State{4000000000U, 4711}));
        QVERIFY(!read.state(QStringLiteral("imaps://u@h:993/Other")));
    }

    void damagedStoresAreReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        FolderStates states(path);
        QVERIFY(states.load(LanguageFileReader()).contains(path));
        TrustedCertificates trusted(path);
        QVERIFY(trusted.load(LanguageFileReader()).contains(path));
    }

    void trustedCertificates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trusted.json"));
        TrustedCertificates trusted(path);
        trusted.trust(QStringLiteral("Mail.Example.com"), QStringLiteral("ab:cd:ef"));
        QCOMPARE(trusted.save(), QString());
        TrustedCertificates read(path);
        QCOMPARE(read.load(LanguageFileReader()), QString());
        QVERIFY(read.trusts(QStringLiteral("mail.example.com"), QStringLiteral("ABCDEF")));
        QVERIFY(!read.trusts(QStringLiteral("other.example.com"), QStringLiteral("AB:CD:EF")));
        QVERIFY(!read.trusts(QStringLiteral("mail.example.com"), QStringLiteral("AB:CD:00")));
        QCOMPARE(TrustedCertificates::normalized(QStringLiteral("a1b2")), QStringLiteral("A1:B2"));
    }

    // A chain signed by an authority of the test's own, made one of the system's roots by placing
    // it where OpenSSL looks for them (SSL_CERT_DIR): the quick check accepts the chain for the
    // names in it, without asking whether its fingerprint is trusted; for another name, or with
    // the authority not among the roots, the full check refuses it and the fingerprint is asked.
    void quickCheckAgainstTheSystemRoots_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("authorityIsRoot");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("its name") << "mail.example.com" << true << true;
        QTest::newRow("its address") << "127.0.0.1" << true << true;
        QTest::newRow("another name") << "other.example.com" << true << false;
        QTest::newRow("another address") << "127.0.0.2" << true << false;
        QTest::newRow("authority not a root") << "mail.example.com" << false << false;
    }

    void quickCheckAgainstTheSystemRoots()
    {
        QFETCH(QString, host);
        QFETCH(bool, authorityIsRoot);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString made = makeSignedChain(dir.path());
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString roots = dir.filePath(QStringLiteral("roots"));
        QVERIFY(QDir().mkpath(roots));
        if (authorityIsRoot) {
            QVERIFY(QFile::copy(dir.filePath(QStringLiteral("authority.pem")),
                                roots + QStringLiteral("/authority.pem")));
            QCOMPARE(ServerProcess::run(QStringLiteral("openssl"),
                                        {QStringLiteral("rehash"), roots}, {}, 60000),
                     QString());
        }
        qputenv("SSL_CERT_DIR", QFile::encodeName(roots));
        const QList<QByteArray> chain{derOf(dir.filePath(QStringLiteral("server.pem")))};
        QVERIFY(!chain.first().isEmpty());
        const bool quick = SystemRootCheck::verifies(chain, host);
        bool asked = false;
        const QString refusal = ImapSession::checkCertificates(
            chain, host,
            [&asked](const QString &) {
                asked = true;
                return false;
            },
            LanguageFileReader(), nullptr);
        qunsetenv("SSL_CERT_DIR");
        QCOMPARE(quick, accepted);
        QCOMPARE(refusal.isEmpty(), accepted);
        QCOMPARE(asked, !accepted);
        if (!accepted)
            QVERIFY2(refusal.contains(host), qPrintable(refusal));
    }

    void noCertificateIsRefused()
    {
        const LanguageFileReader translator;
        const QString refusal = ImapSession::checkCertificates(
            {}, QStringLiteral("mail.example.com"), [](const QString &) { return true; },
            translator, nullptr);
        QVERIFY(refusal.contains(QLatin1String("mail.example.com")));
    }
};

QTEST_GUILESS_MAIN(TestImapUrl)
#include "tst_imapurl.moc"
