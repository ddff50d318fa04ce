/*
 * Opens mailboxes and message files through one interface and checks the items that come out in
 * order. Each test fills a temporary folder, opens an entry in it, calls next() until nothing
 * comes and loads the items through load(). Items read their content only when loaded, so the
 * folder held in m_dir must outlive them; replacing it deletes the previous one. This late reading
 * is also what the tests of renamed and vanished files rest on. The last test reads sample
 * mailboxes from outside the source tree and is skipped when they are absent.
 */
#include "mail/mailbox/MaildirFiles.h"
#include "mail/mailbox/MessageSequence.h"
#include "mail/MessageLoader.h"
#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The messages that each kind of entry gives, one at a time, and how each one loads: as the same
// message would from a file of its own.
class TestMessageSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kinds_data();
    void kinds();
    void mboxMessageLoadsAsItsOwnFile();
    void progressMovesByBytes();
    void deliveryOrder_data();
    void deliveryOrder();
    void renamedMaildirMessageIsFound();
    void vanishedMaildirMessageFails();
    void mailSamples_data();
    void mailSamples();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // A Maildir holding one message, file `name` (in cur or new), and its message as listed.
    std::optional<SourceMessage> onlyMaildirMessage(const QString &name, const QByteArray &bytes);

    // Owns the folder behind path(); it is empty until a test makes one, so path() may be called
    // only after that.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The default body ends with a line break, so an mbox made from these messages adds nothing but
// the separating empty line.
QByteArray message(const QByteArray &subject, const QByteArray &body = "Order: 1\r\n")
{
    return MimeMessageBuilder().header("Subject", subject).body(body).build();
}

// What each item of a sequence is: "caption: subject" for a message, with " [problem]" when it
// comes with one; "[problem]" for an item that is only a problem.
QStringList describe(MessageSequence &sequence)
{
    QStringList items;
    // Each item is loaded before the next one is asked for, as a program going through the mailbox
    // would do.
    while (const std::optional<SourceMessage> item = sequence.next()) {
        QString text;
        if (item->readable) {
            const MessageLoadResult loaded = item->load();
            text = item->caption + QStringLiteral(": ") +
                   (loaded.ok() ? loaded.message().subject : QStringLiteral("(unreadable)"));
        }
        // Not an alternative to the branch above: a truncated message can be read and has a
        // problem too, giving "Cut#2: Second order [cut short]".
        if (item->problem) {
            // The texts are picked by the number of the problem kind, so they must stand in the
            // order of that enum, and a kind added there needs its text here.
            static const char *const kinds[] = {"not a mailbox", "empty", "cut short", "unreadable",
                                                "read stopped"};
            text += QStringLiteral(" [%1]").arg(QLatin1String(kinds[int(item->problem->kind)]));
        }
        // An item that is only a problem starts with the blank before the bracket; trimming turns
        // " [empty]" into "[empty]".
        items << text.trimmed();
    }
    return items;
}

} // namespace

void TestMessageSequence::kinds_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("items");
    const QStringList two = {QStringLiteral("%1#1: First order"),
                             QStringLiteral("%1#2: Second order")};
    // Puts the mailbox's name into both captions: "Inbox" gives "Inbox#1: First order" and
    // "Inbox#2: Second order".
    const auto named = [&two](const char *name) {
        return QStringList{two[0].arg(QLatin1String(name)), two[1].arg(QLatin1String(name))};
    };
    QTest::newRow("mbox without extension") << "Inbox" << named("Inbox");
    QTest::newRow("mbox .mbox") << "Orders.mbox" << named("Orders.mbox");
    QTest::newRow("mbox .mbx") << "archive.mbx" << named("archive.mbx");
    // The entry is the file inside, yet the captions carry the name of the folder, since "mbox"
    // alone would tell such exports apart from nothing.
    QTest::newRow("Apple Mail export") << "Shop.mbox/mbox" << named("Shop.mbox");
    // Captions are the file names, without a number. The two messages with the earlier time stamp
    // come first, wherever they lie; the files in tmp and the hidden one do not appear.
    QTest::newRow("Maildir") << "Maildir"
                             << QStringList{"1600000000.M1P1.host:2,S: First order",
                                            "1600000000.M2P1.host: Second order",
                                            "1700000000.M1P1.host:2,: Third order"};
    QTest::newRow("message file") << "order.eml" << QStringList{"order.eml: First order"};
    // An envelope line at the top does not make this file a mailbox: it gives one message under
    // the file's own name, without "#1".
    QTest::newRow("message file beginning with From")
        << "envelope.txt" << QStringList{"envelope.txt: First order"};
    QTest::newRow("empty mbox") << "Empty.mbox" << QStringList{"[empty]"};
    QTest::newRow("empty Maildir") << "EmptyMaildir" << QStringList{"[empty]"};
    // The extension promises an mbox but the content is a plain message, which is reported as a
    // problem and not loaded.
    QTest::newRow(".mbox that is no mbox") << "notes.mbox" << QStringList{"[not a mailbox]"};
    QTest::newRow("truncated last message")
        << "Cut" << QStringList{"Cut#1: First order", "Cut#2: Second order [cut short]"};
}

void TestMessageSequence::kinds()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, items);
    // Each row gets a new folder with all the entries in it and opens just one of them.
    m_dir = std::make_unique<QTemporaryDir>();
    const QByteArray first = message("First order");
    const QByteArray second = message("Second order");
    const QByteArray both = MailboxWriter::mbox({first, second});
    for (const char *name : {"Inbox", "Orders.mbox", "archive.mbx", "Shop.mbox/mbox"})
        MailboxWriter::write(path(QLatin1String(name)), both);
    // Listed out of order on purpose of the comparison: the order expected comes from the time
    // stamps in the names, not from the order of writing.
    MailboxWriter::maildir(path(QStringLiteral("Maildir")),
                           {{QStringLiteral("cur/1700000000.M1P1.host:2,"), message("Third order")},
                            {QStringLiteral("new/1600000000.M2P1.host"), second},
                            {QStringLiteral("cur/1600000000.M1P1.host:2,S"), first},
                            {QStringLiteral("tmp/1800000000.M1P1.host"), first},
                            {QStringLiteral("cur/.hidden"), first}});
    MailboxWriter::write(path(QStringLiteral("order.eml")), first);
    MailboxWriter::write(path(QStringLiteral("envelope.txt")),
                         "From orders@shop.example Sat Jan  3 01:05:34 1996\r\n" + first);
    MailboxWriter::write(path(QStringLiteral("Empty.mbox")), {});
    MailboxWriter::maildir(path(QStringLiteral("EmptyMaildir")), {});
    MailboxWriter::write(path(QStringLiteral("notes.mbox")), first);
    // The last four bytes are "1", CR, LF and the empty line's LF. Without them the second message
    // stops after "Order: ", in the middle of a line.
    MailboxWriter::write(path(QStringLiteral("Cut")), both.first(both.size() - 4));

    const QString entryPath = path(entry);
    const std::unique_ptr<MessageSequence> sequence =
        MessageSequence::open(entryPath, QFileInfo(entryPath).fileName());
    QCOMPARE(describe(*sequence), items);
    // A sequence that is used up stands at 1.0, also when its only item was a problem.
    QCOMPARE(sequence->progress(), 1.0);
}

// The bytes a message of an mbox loads from are the message as a stand-alone file holds it: no
// envelope line, no empty line after it, its "From " lines unquoted. So it loads as that file.
void TestMessageSequence::mboxMessageLoadsAsItsOwnFile()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Both kinds of line matter: "From here on:" is stored with one ">" and ">From there" with
    // two, and each must lose exactly one again when read.
    const QByteArray quoted =
        message("Quoted", "Dear Kim,\r\n\r\nFrom here on:\r\n>From there\r\nOrder: 7\r\n");
    const QList<QByteArray> messages = {message("First order"), quoted, message("Last")};
    MailboxWriter::write(path(QStringLiteral("Inbox")), MailboxWriter::mbox(messages));
    const std::unique_ptr<MessageSequence> sequence =
        MessageSequence::open(path(QStringLiteral("Inbox")), QStringLiteral("Inbox"));
    for (const QByteArray &expected : messages) {
        const std::optional<SourceMessage> item = sequence->next();
        QVERIFY(item);
        // The location names the mailbox and the message's number in it, as in "Inbox#2" after the
        // folder's path.
        QCOMPARE(item->location(),
                 path(QStringLiteral("Inbox")) + QLatin1Char('#') + QString::number(item->number));
        const MessageLoadResult loaded = item->load();
        QVERIFY(loaded.ok());
        // Compares the raw bytes first, so a wrong cut or a leftover quote shows up before the
        // comparison of the loaded messages.
        QCOMPARE(loaded.message().bytes, expected);
        QCOMPARE(loaded.message(), MessageLoader::fromBytes(expected, QStringLiteral("own.eml")));
    }
    QVERIFY(!sequence->next());
}

// Progress must follow the bytes read, not the number of messages: counting three messages would
// give a third after the first one.
void TestMessageSequence::progressMovesByBytes()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QByteArray small = message("Small");
    const QByteArray large = message("Large", QByteArray(30000, 'x') + "\r\n");
    const QByteArray mbox = MailboxWriter::mbox({small, large, small});
    MailboxWriter::write(path(QStringLiteral("Inbox")), mbox);
    const std::unique_ptr<MessageSequence> sequence =
        MessageSequence::open(path(QStringLiteral("Inbox")), QStringLiteral("Inbox"));
    QList<double> before;
    // Takes one value before the first message and one after each, so three messages give four.
    // The call that finds no more messages adds none, hence the last value must reach 1.0 with the
    // last message itself.
    for (before << sequence->progress(); sequence->next(); before << sequence->progress()) {
    }
    QCOMPARE(before.size(), 4);
    QCOMPARE(before.first(), 0.0);
    // After the small first message, a sliver; after the large one, nearly all.
    QVERIFY(before[1] > 0.0 && before[1] < 0.05);
    QVERIFY(before[2] > 0.95 && before[2] < 1.0);
    QCOMPARE(before.last(), 1.0);
}

void TestMessageSequence::deliveryOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");
    // Compared as text, "999999999" would come last; as a number it has one digit less and is the
    // earliest.
    QTest::newRow("by time stamp, not by name")
        << QStringList{"1700000001.a", "999999999.b", "1700000000.c"}
        << QStringList{"999999999.b", "1700000000.c", "1700000001.a"};
    // With equal time stamps the digits in the rest of the name count as numbers, so M9 comes
    // before M10 and M100; as text, M100 would be first.
    QTest::newRow("ties in natural order")
        << QStringList{"1700000000.M10P1.host", "1700000000.M9P1.host", "1700000000.M100P1.host"}
        << QStringList{"1700000000.M9P1.host", "1700000000.M10P1.host", "1700000000.M100P1.host"};
    // These names give no time to compare, so they follow the others, ordered among themselves.
    QTest::newRow("names without a time stamp last")
        << QStringList{"msg-b", "1700000000.x", "msg-a"}
        << QStringList{"1700000000.x", "msg-a", "msg-b"};
}

void TestMessageSequence::deliveryOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    QCOMPARE(MaildirFiles::deliveryOrder(names), ordered);
}

// A mail program that marks a message as seen renames its file (flags after ":") and moves it
// from new to cur: the message is still read.
std::optional<SourceMessage> TestMessageSequence::onlyMaildirMessage(const QString &name,
                                                                     const QByteArray &bytes)
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString maildir = path(QStringLiteral("Maildir"));
    MailboxWriter::maildir(maildir, {{name, bytes}});
    // The sequence is gone when this returns, so the item must carry all that it needs to load
    // later.
    return MessageSequence::open(maildir, QStringLiteral("Maildir"))->next();
}

void TestMessageSequence::renamedMaildirMessageIsFound()
{
    const std::optional<SourceMessage> item =
        onlyMaildirMessage(QStringLiteral("new/1700000000.M1P1.host"), message("Moved order"));
    QVERIFY(item);
    // The file moves after it was listed, so the path known to the item is no longer valid. The
    // part before ":" stays the same and is what identifies the message.
    QVERIFY(QFile::rename(path(QStringLiteral("Maildir/new/1700000000.M1P1.host")),
                          path(QStringLiteral("Maildir/cur/1700000000.M1P1.host:2,S"))));
    const MessageLoadResult loaded = item->load();
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.message().subject, QStringLiteral("Moved order"));
    // The caption keeps the name under which the message was listed.
    QCOMPARE(item->caption, QStringLiteral("1700000000.M1P1.host"));
}

void TestMessageSequence::vanishedMaildirMessageFails()
{
    const std::optional<SourceMessage> item =
        onlyMaildirMessage(QStringLiteral("cur/1700000000.M1P1.host:2,S"), message("Gone"));
    QVERIFY(item);
    // Removed after listing, and no file with the same first part is left in either folder, so
    // there is nothing to fall back on.
    QVERIFY(QFile::remove(path(QStringLiteral("Maildir/cur/1700000000.M1P1.host:2,S"))));
    const MessageLoadResult loaded = item->load();
    QVERIFY(!loaded.ok());
    // A failed load leaves the item's origin intact, so an error can still say which message of
    // which mailbox it concerns.
    QCOMPARE(item->mailbox, path(QStringLiteral("Maildir")));
    QCOMPARE(item->number, 1);
    QVERIFY2(loaded.error().reason.contains(QLatin1String("No such file")),
             qPrintable(loaded.error().reason));
}

void TestMessageSequence::mailSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("firstLines");
    // The separators of the first have no empty line before them and no date; the messages of
    // the second have no header, and their quoted From lines go back to what they were.
    QTest::newRow("separators before headers")
        << "jstedfast-gmime/mbox/substring.mbox"
        << QStringList{"From: fejj@gnome.org", "From: fejj@gnome.org", "From: fejj@gnome.org"};
    QTest::newRow("envelope lines and quoting")
        << "stalwartlabs-mail-parser/mbox/sample.mbox"
        << QStringList{"Message 1\n", "Message 2\n",
                       "Message 3\nFrom hello\n>From world\n>>From test\n",
                       "Message 4\n> From\n>F\n"};
}

void TestMessageSequence::mailSamples()
{
    QFETCH(QString, file);
    QFETCH(QStringList, firstLines);
    const QString samples = TestEnvironment::mailSamplesDir();
    // The samples lie outside the source tree, so their absence skips the row instead of failing
    // it.
    if (samples.isEmpty())
        QSKIP("No ../shared/mail-samples beside the source tree.");
    const QString mbox = samples + QLatin1Char('/') + file;
    // An empty name will do, since the captions are not compared here.
    const std::unique_ptr<MessageSequence> sequence = MessageSequence::open(mbox, QString());
    QStringList found;
    while (const std::optional<SourceMessage> item = sequence->next()) {
        QVERIFY(item->readable && !item->problem);
        const MessageLoadResult loaded = item->load();
        QVERIFY(loaded.ok());
        const QByteArray &bytes = loaded.message().bytes;
        // Messages with a header are recognised by their first line alone; those without one are
        // compared in full, which also covers the unquoted lines and the removed empty line at the
        // end.
        found << QString::fromUtf8(bytes.startsWith("From:") ? bytes.left(bytes.indexOf('\n'))
                                                             : bytes);
    }
    QCOMPARE(found, firstLines);
}

QTEST_GUILESS_MAIN(TestMessageSequence)
#include "tst_messagesequence.moc"
