#include "DovecotTestServer.h"
#include "lang/LanguageFileReader.h"
#include "mail/imap/FolderStates.h"
#include "mail/imap/ImapPasswords.h"
#include "mail/imap/ImapSequence.h"
#include "mail/imap/ImapSources.h"
#include "mail/imap/TrustedCertificates.h"
#include "mail/MessageLoader.h"
#include "RecordingPrompter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A password that never comes from anywhere but the test.
class FixedPassword : public ImapPasswords {
public:
    explicit FixedPassword(std::optional<QString> password) : m_password(std::move(password)) {}
    std::optional<QString> password(const ImapUrl &) override
    {
        ++asked;
        return m_password;
    }
    int asked = 0;

private:
    std::optional<QString> m_password;
};

QByteArray order(int number)
{
    return QStringLiteral("From: shop@example.com\r\nTo: orders@example.com\r\n"
                          "Subject: Order %1\r\nDate: Mon, 7 Dec 2026 10:00:00 +0100\r\n"
                          "Message-ID: <order-%1@example.com>\r\n\r\nOrder number: %1\r\n")
        .arg(number)
        .toUtf8();
}

QList<QByteArray> orders(int first, int count)
{
    QList<QByteArray> messages;
    for (int i = 0; i < count; ++i)
        messages << order(first + i);
    return messages;
}

// Every item of a folder read through `sources`, each committed as a run commits it.
QList<SourceMessage> readAll(ImapSources &sources, const QString &url)
{
    QList<SourceMessage> items;
    const std::unique_ptr<MessageSequence> sequence = sources.open(url, QString());
    while (std::optional<SourceMessage> item = sequence->next()) {
        sources.committed(*item);
        items << *item;
    }
    return items;
}

} // namespace

class TestImapSequence : public QObject {
    Q_OBJECT

private:
    // The sources of one run over the test's stores.
    struct Run {
        FixedPassword passwords{DovecotTestServer::password()};
        RecordingPrompter prompter;
        ImapSources sources;
        Run(TestImapSequence &test, ImapSources::Options options, const FolderStates &states)
            : sources({passwords, test.m_trusted, states, prompter, test.m_translator}, options)
        {
        }
    };

    DovecotTestServer m_server;
    LanguageFileReader m_translator;
    QTemporaryDir m_stores;
    TrustedCertificates m_trusted{QString()};

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString cause = m_server.start();
        if (cause.startsWith(QLatin1String("no Dovecot")))
            QSKIP(qPrintable(cause));
        QVERIFY2(cause.isEmpty(), qPrintable(cause));
        m_trusted = TrustedCertificates(m_stores.filePath(QStringLiteral("trusted.json")));
        m_trusted.trust(QStringLiteral("127.0.0.1"), m_server.fingerprint());
        QCOMPARE(m_server.append(QStringLiteral("INBOX"), orders(1, 250)), QString());
    }

    void readsEveryMessageWithoutChangingFlags()
    {
        const QStringList flagsBefore = m_server.flags(QStringLiteral("INBOX"));
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        Run run(*this, {}, states);
        const QList<SourceMessage> items =
            readAll(run.sources, m_server.url(QStringLiteral("INBOX")));
        QCOMPARE(items.size(), 250);
        for (int i = 0; i < items.size(); ++i) {
            const SourceMessage &item = items.at(i);
            QVERIFY(item.readable);
            QCOMPARE(item.caption, QStringLiteral("INBOX;UID=%1").arg(i + 1));
            QCOMPARE(item.bytes, order(i + 1));
            const MessageLoadResult loaded = item.load();
            QVERIFY(loaded.ok());
            QCOMPARE(loaded.message().subject, QStringLiteral("Order %1").arg(i + 1));
        }
        QCOMPARE(items.first().location(),
                 m_server.url(QStringLiteral("INBOX")) + QStringLiteral(";UID=1"));
        QCOMPARE(run.passwords.asked, 1);
        QCOMPARE(m_server.flags(QStringLiteral("INBOX")), flagsBefore);
        QVERIFY(!flagsBefore.join(QLatin1Char(' ')).contains(QLatin1String("\\Seen")));
    }

    // A parsing run asks whether the next item would wait for the server: it would before the
    // folder is opened, not while the rest of a batch taken is given, nor at the end.
    void readinessFollowsTheBatches()
    {
        FolderStates states(m_stores.filePath(QStringLiteral("ready.json")));
        Run run(*this, {}, states);
        const std::unique_ptr<MessageSequence> sequence =
            run.sources.open(m_server.url(QStringLiteral("INBOX")), QString());
        QVERIFY(!sequence->nextIsReady());
        QVERIFY(sequence->next());
        for (qsizetype i = 1; i < ImapSequence::kBatch; ++i) {
            QVERIFY(sequence->nextIsReady());
            QVERIFY(sequence->next());
        }
        while (sequence->next()) {
        }
        QVERIFY(sequence->nextIsReady());
        QVERIFY(!sequence->next());
    }

    // A message of a folder on a server gets the key of the same mail kept as a file with LF line
    // ends, so that the orders database knows it wherever it came from.
    void messageKeyIsTheKeyOfTheSameFile()
    {
        const QList<QByteArray> messages{
            order(7),
            "From: shop@example.com\r\nSubject: Order 8\r\n\r\nOrder number: 8\r\nThanks"};
        QCOMPARE(m_server.append(QStringLiteral("Keys"), messages), QString());
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        Run run(*this, {}, states);
        const QList<SourceMessage> items =
            readAll(run.sources, m_server.url(QStringLiteral("Keys")));
        QCOMPARE(items.size(), messages.size());
        QList<QByteArray> keys;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const MessageLoadResult loaded = items.at(i).load();
            QVERIFY(loaded.ok());
            const QByteArray asFile = QByteArray(messages.at(i)).replace("\r\n", "\n");
            QCOMPARE(loaded.message().messageKey,
                     MessageLoader::fromBytes(asFile, QStringLiteral("m.eml")).messageKey);
            keys << loaded.message().messageKey;
        }
        QCOMPARE(keys.first(), QByteArray("order-7@example.com"));
        QCOMPARE(keys.last().size(), 64); // the digest of a message without Message-ID
    }

    void plainToLoopbackAndFolderList()
    {
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        Run run(*this, {}, states);
        QCOMPARE(readAll(run.sources, m_server.url(QStringLiteral("INBOX"), false)).size(), 250);

        QCOMPARE(m_server.createFolder(QStringLiteral("Заказы")), QString());
        const ImapUrl url = *ImapUrl::parse(m_server.url(QStringLiteral("INBOX")), nullptr);
        ImapSession session(url, m_translator);
        QCOMPARE(session.connect([this](const QString &print) {
            return m_trusted.trusts(QStringLiteral("127.0.0.1"), print);
        }),
                 QString());
        QCOMPARE(session.login(DovecotTestServer::password()), QString());
        QStringList folders;
        QCOMPARE(session.listFolders(folders), QString());
        QVERIFY2(folders.contains(QStringLiteral("Заказы")), qPrintable(folders.join(u',')));
        QVERIFY(folders.contains(QStringLiteral("INBOX")));
    }

    void newOnlyReadsWhatCameAfterTheSavedState()
    {
        QCOMPARE(m_server.append(QStringLiteral("Orders"), orders(1, 5)), QString());
        const QString url = m_server.url(QStringLiteral("Orders"));
        FolderStates states(m_stores.filePath(QStringLiteral("states.json")));
        {
            Run first(*this, {true, {}}, states);
            QCOMPARE(readAll(first.sources, url).size(), 5);
            QVERIFY(first.sources.recordStates(states));
            QCOMPARE(states.save(), QString());
        }
        QCOMPARE(m_server.append(QStringLiteral("Orders"), orders(6, 3)), QString());
        FolderStates reloaded(m_stores.filePath(QStringLiteral("states.json")));
        QCOMPARE(reloaded.load(m_translator), QString());
        Run second(*this, {true, {}}, reloaded);
        const QList<SourceMessage> items = readAll(second.sources, url);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.first().number, 6);
        QVERIFY(second.prompter.record().isEmpty());
        Run third(*this, {true, {}}, reloaded);
        QCOMPARE(readAll(third.sources, url).size(), 3); // the second run was never saved
        QVERIFY(third.sources.recordStates(reloaded));
        Run fourth(*this, {true, {}}, reloaded);
        QCOMPARE(readAll(fourth.sources, url).size(), 0);
        QVERIFY(!fourth.sources.recordStates(reloaded));
    }

    void changedUidValidityReadsAllAgain()
    {
        const QString folder = QStringLiteral("Renewed");
        QCOMPARE(m_server.append(folder, orders(1, 4)), QString());
        const QString url = m_server.url(folder);
        FolderStates states(m_stores.filePath(QStringLiteral("renewed.json")));
        {
            Run first(*this, {true, {}}, states);
            QCOMPARE(readAll(first.sources, url).size(), 4);
            first.sources.recordStates(states);
        }
        QCOMPARE(m_server.deleteFolder(folder), QString());
        QCOMPARE(m_server.append(folder, orders(10, 2)), QString());
        Run second(*this, {true, {}}, states);
        QCOMPARE(readAll(second.sources, url).size(), 2);
        QCOMPARE(second.prompter.record().size(), 1);
        QVERIFY(second.prompter.record().first().contains(QLatin1String("UIDVALIDITY")));
        QVERIFY(second.prompter.record().first().contains(url));
    }

    void sinceDateLimitsTheSearch()
    {
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        Run future(*this, {false, QDate::currentDate().addDays(2)}, states);
        QCOMPARE(readAll(future.sources, m_server.url(QStringLiteral("INBOX"))).size(), 0);
        Run past(*this, {false, QDate(2000, 1, 1)}, states);
        QCOMPARE(readAll(past.sources, m_server.url(QStringLiteral("INBOX"))).size(), 250);
    }

    void folderThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QStringList>("expected");
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_server.imapsPort());
        QTest::newRow("wrong password")
            << m_server.url(QStringLiteral("INBOX")) << QStringLiteral("wrong") << true
            << QStringList{server, QStringLiteral("tester"), QStringLiteral("refused")};
        QTest::newRow("missing folder")
            << m_server.url(QStringLiteral("NoSuchFolder")) << DovecotTestServer::password() << true
            << QStringList{server, QStringLiteral("\"NoSuchFolder\"")};
        QTest::newRow("unreachable server")
            << QStringLiteral("imaps://tester@127.0.0.1:1/INBOX") << QString() << true
            << QStringList{QStringLiteral("127.0.0.1:1"), QStringLiteral("Cannot connect")};
        QTest::newRow("untrusted certificate")
            << m_server.url(QStringLiteral("INBOX")) << DovecotTestServer::password() << false
            << QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("not trusted"),
                           m_server.fingerprint()};
        QTest::newRow("no URL") << QStringLiteral("imaps://127.0.0.1/INBOX") << QString() << true
                                << QStringList{QStringLiteral("names no user")};
    }

    void folderThatCannotBeRead()
    {
        QFETCH(QString, url);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(QStringList, expected);
        FixedPassword passwords(password);
        RecordingPrompter prompter;
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        TrustedCertificates none(m_stores.filePath(QStringLiteral("no-trust.json")));
        ImapSources sources({passwords, trusted ? m_trusted : none, states, prompter, m_translator},
                            {});
        const QList<SourceMessage> items = readAll(sources, url);
        QCOMPARE(items.size(), 1);
        QVERIFY(!items.first().readable);
        QVERIFY(items.first().problem);
        const MailboxProblem &problem = *items.first().problem;
        QCOMPARE(problem.kind, MailboxProblem::Kind::Unreadable);
        QCOMPARE(problem.mailbox, url);
        for (const QString &part : expected)
            QVERIFY2(problem.reason.contains(part), qPrintable(problem.reason));
        FolderStates recorded(m_stores.filePath(QStringLiteral("none.json")));
        QVERIFY(!sources.recordStates(recorded));
    }

    void noPasswordSaysWhereToGiveOne()
    {
        class Nowhere : public FixedPassword {
        public:
            Nowhere() : FixedPassword(std::nullopt) {}
            QString whereToGive(const ImapUrl &url, const MessageTranslator &) const override
            {
                return QStringLiteral("Type it for %1.").arg(url.user);
            }
        } passwords;
        RecordingPrompter prompter;
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        ImapSources sources({passwords, m_trusted, states, prompter, m_translator}, {});
        const QString url = m_server.url(QStringLiteral("INBOX"));
        const QList<SourceMessage> items = readAll(sources, url);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first().problem);
        QCOMPARE(items.first().problem->mailbox, url);
        QCOMPARE(items.first().problem->reason,
                 QStringLiteral("No password is known for imaps://tester@127.0.0.1:%1. Type it "
                                "for tester.")
                     .arg(m_server.imapsPort()));
    }

    void startTlsOnThePlainPort()
    {
        // imap:// names STARTTLS for any host but a loopback address; the session itself is
        // made here for 127.0.0.1 so that the test server can answer it.
        const ImapUrl url =
            ImapUrl::of(ImapUrl::Security::StartTls, DovecotTestServer::user(),
                        QStringLiteral("127.0.0.1"), m_server.imapPort(), QStringLiteral("INBOX"));
        ImapSession session(url, m_translator);
        QStringList offered;
        QCOMPARE(session.connect([](const QString &) { return false; },
                                 [&offered](const QString &refusal, const QString &) {
                                     offered << refusal;
                                     return true;
                                 }),
                 QString());
        QCOMPARE(offered.size(), 1);
        QVERIFY2(offered.first().contains(m_server.fingerprint()), qPrintable(offered.first()));
        QCOMPARE(session.fingerprint(), m_server.fingerprint());
        QCOMPARE(session.login(DovecotTestServer::password()), QString());
        quint32 uidValidity = 0;
        QCOMPARE(session.examine(uidValidity), QString());
        QList<quint32> uids;
        QCOMPARE(session.search(249, QDate(), uids), QString());
        QCOMPARE(uids, (QList<quint32>{249, 250}));
        QList<ImapSession::Fetched> fetched;
        QCOMPARE(session.fetch(uids, fetched), QString());
        QCOMPARE(fetched.size(), 2);
        QCOMPARE(fetched.last().bytes, order(250));
    }

    void tlsToAPortWithoutTls()
    {
        const ImapUrl url =
            ImapUrl::of(ImapUrl::Security::Tls, DovecotTestServer::user(),
                        QStringLiteral("127.0.0.1"), m_server.imapPort(), QStringLiteral("INBOX"));
        ImapSession session(url, m_translator, 5);
        const QString error = session.connect([](const QString &) { return true; });
        QVERIFY2(error.contains(QStringLiteral("No TLS connection to the server 127.0.0.1:%1")
                                    .arg(m_server.imapPort())),
                 qPrintable(error));
    }

    void untrustedCertificateOfferedToTheUser()
    {
        FixedPassword passwords(DovecotTestServer::password());
        RecordingPrompter prompter;
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        TrustedCertificates none(m_stores.filePath(QStringLiteral("no-trust.json")));
        ImapSources sources({passwords, none, states, prompter, m_translator}, {});
        QStringList offers;
        sources.setTrustOffer(
            [&offers](const ImapUrl &url, const QString &refusal, const QString &fingerprint) {
                offers << url.host + QLatin1Char(' ') + fingerprint;
                return refusal.contains(fingerprint);
            });
        // Three batches: the second connection accepts the certificate the user allowed.
        const QList<SourceMessage> items = readAll(sources, m_server.url(QStringLiteral("INBOX")));
        QCOMPARE(offers, QStringList{QStringLiteral("127.0.0.1 ") + m_server.fingerprint()});
        QCOMPARE(items.size(), 250);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i).number, i + 1);
    }

    void passwordInTheUrlIsNotRepeated()
    {
        const QString url =
            QStringLiteral("imaps://tester:hunter2@127.0.0.1:%1/INBOX").arg(m_server.imapsPort());
        FixedPassword passwords(DovecotTestServer::password());
        RecordingPrompter prompter;
        FolderStates states(m_stores.filePath(QStringLiteral("none.json")));
        ImapSources sources({passwords, m_trusted, states, prompter, m_translator}, {});
        const QList<SourceMessage> items = readAll(sources, url);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first().problem);
        const MailboxProblem &problem = *items.first().problem;
        QVERIFY2(problem.reason.contains(QLatin1String("a password does not belong in it")),
                 qPrintable(problem.reason));
        QCOMPARE(problem.mailbox,
                 QStringLiteral("imaps://tester@127.0.0.1:%1/INBOX").arg(m_server.imapsPort()));
        QCOMPARE(passwords.asked, 0);
    }

    void messageGoneBetweenSearchAndFetch()
    {
        // The first batch is taken at the first item and at most kAhead more are fetched
        // meanwhile; the batch after those is fetched only once another one is taken.
        const quint32 gone = quint32((ImapSequence::kAhead + 1) * ImapSequence::kBatch + 20);
        const QString folder = QStringLiteral("Vanishing");
        QCOMPARE(m_server.append(folder, orders(1, int(gone) + 30)), QString());
        FolderStates states(m_stores.filePath(QStringLiteral("vanish.json")));
        Run run(*this, {}, states);
        const std::unique_ptr<MessageSequence> sequence =
            run.sources.open(m_server.url(folder), QString());
        QVERIFY(sequence->next());
        QCOMPARE(m_server.expunge(folder, gone), QString());
        QList<SourceMessage> items;
        while (std::optional<SourceMessage> item = sequence->next())
            items << *item;
        QCOMPARE(items.size(), qsizetype(gone) + 29);
        // The items after the first begin at UID 2.
        const SourceMessage &vanished = items.at(qsizetype(gone) - 2);
        QVERIFY(!vanished.readable);
        QCOMPARE(vanished.number, gone);
        QCOMPARE(vanished.problem->mailbox,
                 m_server.url(folder) + QStringLiteral(";UID=%1").arg(gone));
        QVERIFY(items.at(qsizetype(gone) - 1).readable);
        QCOMPARE(items.at(qsizetype(gone) - 1).number, gone + 1);
    }

    // A message's location, as a run names it, reads that message alone and leaves the folder's
    // state alone; one that the folder lacks is a problem naming the folder and the UID.
    void messageAtItsLocation_data()
    {
        QTest::addColumn<quint32>("uid");
        QTest::addColumn<bool>("found");
        QTest::newRow("in the folder") << quint32(3) << true;
        QTest::newRow("not in the folder") << quint32(999) << false;
    }

    void messageAtItsLocation()
    {
        QFETCH(quint32, uid);
        QFETCH(bool, found);
        const QString folder = QStringLiteral("Located");
        if (m_server.flags(folder).isEmpty())
            QCOMPARE(m_server.append(folder, orders(1, 5)), QString());
        const QStringList flagsBefore = m_server.flags(folder);
        const QString location = m_server.url(folder) + QStringLiteral(";UID=%1").arg(uid);
        FolderStates states(m_stores.filePath(QStringLiteral("located.json")));
        Run run(*this, {true, QDate::currentDate().addDays(2)}, states);
        const QList<SourceMessage> items = readAll(run.sources, location);
        QCOMPARE(items.size(), 1);
        const SourceMessage &item = items.first();
        QCOMPARE(item.readable, found);
        QCOMPARE(item.number, qsizetype(uid));
        QCOMPARE(item.location(), location);
        if (found) {
            QCOMPARE(item.caption, folder + QStringLiteral(";UID=3"));
            QCOMPARE(item.bytes, order(3));
            QVERIFY(!item.problem);
        } else {
            QVERIFY(item.problem);
            QCOMPARE(item.problem->mailbox, location);
            QVERIFY2(item.problem->reason.contains(QStringLiteral("\"%1\"").arg(folder)) &&
                         item.problem->reason.contains(QStringLiteral("UID %1").arg(uid)),
                     qPrintable(item.problem->reason));
        }
        QVERIFY(!run.sources.recordStates(states));
        QCOMPARE(m_server.flags(folder), flagsBefore);
    }

    // Last: the server is gone afterwards.
    void connectionLostInTheMiddle()
    {
        FolderStates states(m_stores.filePath(QStringLiteral("lost.json")));
        Run run(*this, {}, states);
        const QString url = m_server.url(QStringLiteral("INBOX"));
        const std::unique_ptr<MessageSequence> sequence = run.sources.open(url, QString());
        std::optional<SourceMessage> item = sequence->next();
        QVERIFY(item && item->readable);
        // The batches after the first may be on their way, kAhead of them at most; no more are
        // asked for before the next item.
        m_server.kill();
        QList<SourceMessage> items;
        for (; item; item = sequence->next()) {
            run.sources.committed(*item);
            items << *item;
        }
        const qsizetype read = items.size() - 1;
        QVERIFY2(read % ImapSequence::kBatch == 0 && read >= ImapSequence::kBatch &&
                     read <= (ImapSequence::kAhead + 1) * ImapSequence::kBatch,
                 qPrintable(QString::number(read)));
        for (qsizetype i = 0; i < read; ++i)
            QCOMPARE(items.at(i).number, i + 1);
        const SourceMessage &last = items.last();
        QVERIFY(!last.readable);
        QCOMPARE(last.problem->kind, MailboxProblem::Kind::ReadStopped);
        QCOMPARE(last.problem->mailbox, url);
        QVERIFY2(last.problem->reason.contains(QStringLiteral("UID %1").arg(read + 1)),
                 qPrintable(last.problem->reason));
        QVERIFY(run.sources.recordStates(states));
        const std::optional<FolderStates::State> state =
            states.state(ImapSources::stateKey(*ImapUrl::parse(url, nullptr)));
        QVERIFY(state);
        QCOMPARE(state->lastUid, quint32(read));
    }
};

QTEST_GUILESS_MAIN(TestImapSequence)
#include "tst_imapsequence.moc"
