/*
 * Runs the parser over mailboxes that the tests write into a temporary directory, and compares the
 * grid, prompts, message keys, problems and progress with those of single files or with values
 * worked out here. The small helpers build order messages and list the reseller fixtures;
 * cellsOf() and captionsOf() split the grid, since captions differ between a file and a mailbox
 * while the other cells must not. One harness is shared by the tests and each run replaces its
 * results, so a test copies what it needs before it runs again.
 */
#include "lang/LanguageFileReader.h"
#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "parsing/ParsingNotes.h"
#include "ParsingHarness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Mailboxes in a parsing run: each message gives the row it gives as a file of its own, named so
// that it can be found again; problems of a mailbox are told at the end and cost no other row;
// STOP and the progress work message by message.
class TestMailboxParsing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void mailboxGivesTheRowsOfItsFiles_data();
    void mailboxGivesTheRowsOfItsFiles();
    void codePageRereadReadsTheMessageOnly();
    void messageKeyIsTheSameFromFileMboxAndMaildir_data();
    void messageKeyIsTheSameFromFileMboxAndMaildir();
    void mixedListOfFilesAndMailboxes();
    void stopInsideAMailbox();
    void progressMovesThroughAMailbox();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Every row without its "File Name" cell, and the captions apart.
    static QStringList cellsOf(const ParsingHarness &harness);
    static QStringList captionsOf(const ParsingHarness &harness);

    // Replaced in init(), so files of one test or data row are not seen by the next; the old
    // directory is deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
    ParsingHarness m_harness;
};

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // QVERIFY returns from its function without a value, so it cannot be used in one that returns
    // bytes; qFatal ends the whole test program instead.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// `extra` is put after the last line as it is, so it has to bring its own line end.
QByteArray order(const QByteArray &number, const QByteArray &extra = {})
{
    return MimeMessageBuilder()
        .header("Subject", "Order " + number)
        .body("Order: " + number + "\r\nCustomer: Kim\r\n" + extra)
        .build();
}

QStringList resellerFixtures()
{
    const QDir folder(ParsingHarness::mail(u"resellers"_s));
    QStringList files;
    // Sorted by name, so that the order is fixed: rule rewrites carry over from one message to the
    // next, and the mailbox has to repeat the same sequence.
    for (const QString &name : folder.entryList({u"*.eml"_s}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

QStringList resellerTemplates()
{
    QStringList templates;
    for (const char *reseller : {"avangate", "shareit", "paypro", "allsoft", "softkey"})
        templates << ParsingHarness::templateFile(
            u"resellers/%1.txt"_s.arg(QLatin1String(reseller)));
    return templates << ParsingHarness::templateFile(u"mixed.txt"_s);
}

} // namespace

void TestMailboxParsing::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList TestMailboxParsing::cellsOf(const ParsingHarness &harness)
{
    const ResultGrid &grid = harness.grid();
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        // Starts at 1 because column 0 holds the caption, which is a file name in one run and
        // something like "Orders#1" in the other.
        for (int column = 1; column < grid.columnCount(); ++column)
            cells << grid.cell(row, column);
        rows << cells.join(u" | "_s);
    }
    return rows;
}

QStringList TestMailboxParsing::captionsOf(const ParsingHarness &harness)
{
    QStringList captions;
    for (int row = 0; row < harness.grid().rowCount(); ++row)
        captions << harness.grid().cell(row, 0);
    return captions;
}

void TestMailboxParsing::mailboxGivesTheRowsOfItsFiles_data()
{
    QTest::addColumn<bool>("maildir");
    QTest::addColumn<int>("jobs");
    QTest::newRow("mbox") << false << 1;
    QTest::newRow("mbox, 3 jobs") << false << 3;
    QTest::newRow("Maildir") << true << 1;
    QTest::newRow("Maildir, 3 jobs") << true << 3;
}

// Every reseller fixture (filters, code-page re-reads, rule rewrites carried to the next message)
// gives the same rows and messages from a mailbox as from its files.
void TestMailboxParsing::mailboxGivesTheRowsOfItsFiles()
{
    QFETCH(bool, maildir);
    QFETCH(int, jobs);
    const QStringList files = resellerFixtures();
    // The lower bounds here and on the rows below keep the test from passing by comparing two
    // empty results when the fixtures are not found.
    QVERIFY(files.size() >= 8);
    ParsingOptions options;
    options.jobs = jobs;
    QCOMPARE(m_harness.run(files, resellerTemplates(), options).status,
             ParsingOutcome::Status::Completed);
    // Copied now, as the second run overwrites the harness's grid and prompts.
    const QStringList fileRows = cellsOf(m_harness);
    const QStringList filePrompts = m_harness.prompts();
    QVERIFY(fileRows.size() >= 7);

    QList<QByteArray> messages;
    QStringList captions;
    QList<std::pair<QString, QByteArray>> maildirFiles;
    for (const QString &file : files)
        messages << fileBytes(file);
    QString mailbox;
    if (maildir) {
        mailbox = path(u"Orders"_s);
        // The time stamp at the start of each name rises with i, so that sorting by name keeps the
        // fixtures' order: i = 2 gives "cur/1700000002.M2P1.host:2,S".
        for (qsizetype i = 0; i < messages.size(); ++i)
            maildirFiles.append(
                {u"cur/%1.M%2P1.host:2,S"_s.arg(1700000000 + i).arg(i), messages[i]});
        MailboxWriter::maildir(mailbox, maildirFiles);
    } else {
        mailbox = path(u"Orders"_s);
        MailboxWriter::write(mailbox, MailboxWriter::mbox(messages));
    }
    QCOMPARE(m_harness.run({mailbox}, resellerTemplates(), options).status,
             ParsingOutcome::Status::Completed);
    // The same cells in the same order, and the same prompts; only the captions may differ, and
    // they are checked on their own below.
    QCOMPARE(cellsOf(m_harness), fileRows);
    QCOMPARE(m_harness.prompts(), filePrompts);
    const QStringList rowCaptions = captionsOf(m_harness);
    if (maildir) {
        // A Maildir caption is the message's file name without "cur/". The stamps 1700000000 + i
        // share their first eight digits for up to 100 messages.
        QVERIFY(rowCaptions.first().startsWith(u"17000000"_s));
    } else {
        // Looks for the captions anywhere because a filtered message may give no row. The number
        // is the message's place in the mailbox, counted from 1, so the last one equals the number
        // of files.
        QVERIFY(rowCaptions.contains(u"Orders#1"_s));
        QVERIFY(rowCaptions.contains(u"Orders#%1"_s.arg(files.size())));
    }
}

// An AllSoft notification without a transfer encoding is read again in windows-1251: from a
// mailbox, only that message is read again, not its neighbours.
void TestMailboxParsing::codePageRereadReadsTheMessageOnly()
{
    const QString allsoft = ParsingHarness::mail(u"resellers/allsoft-order.eml"_s);
    const QString neighbourMarker = u"Marker: {{Marker}}"_s;
    MailboxWriter::write(path(u"marker.txt"_s), neighbourMarker.toUtf8());
    // The marker template is last, so its field ends each row; the AllSoft message has no marker
    // line and shows "-" there.
    const QStringList templates = {ParsingHarness::templateFile(u"resellers/allsoft.txt"_s),
                                   path(u"marker.txt"_s)};
    QCOMPARE(m_harness.run({allsoft}, templates).status, ParsingOutcome::Status::Completed);
    const QStringList alone = cellsOf(m_harness);
    QCOMPARE(alone.size(), 1);
    QVERIFY(alone.first().endsWith(u" | -"_s));

    // The neighbours carry different markers. If the second reading went beyond its own message,
    // the middle row could pick up "before" or "after" instead of "-", or a neighbour's row could
    // change.
    MailboxWriter::write(path(u"Inbox"_s),
                         MailboxWriter::mbox({order("1", "Marker: before\r\n"), fileBytes(allsoft),
                                              order("2", "Marker: after\r\n")}));
    QCOMPARE(m_harness.run({path(u"Inbox"_s)}, templates).status,
             ParsingOutcome::Status::Completed);
    const QStringList rows = cellsOf(m_harness);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1), alone.first());
    QVERIFY(rows.at(0).endsWith(u" | before"_s));
    QVERIFY(rows.at(2).endsWith(u" | after"_s));
}

void TestMailboxParsing::messageKeyIsTheSameFromFileMboxAndMaildir_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("key"); // empty: the SHA-256 of the message with CR LF line ends

    // The key is the id without its angle brackets.
    QTest::newRow("Message-ID")
        << MimeMessageBuilder().header("Message-ID", "<o7@shop.example>").build()
        << "o7@shop.example"_ba;
    const QByteArray withoutId = MimeMessageBuilder().without("Message-ID").build();
    QTest::newRow("no Message-ID") << withoutId << QByteArray();
    // The same message as in the row above but for its line ends, so it has to give the same key.
    QTest::newRow("no Message-ID, LF line ends")
        << QByteArray(withoutId).replace("\r\n", "\n") << QByteArray();
    // The body has a line that begins with "From " and one that already begins with ">From ".
    // Removing one quote mark too many or too few when the mbox is read would change the bytes and
    // so the hash.
    QTest::newRow("no Message-ID, \"From \" lines quoted in the mbox")
        << MimeMessageBuilder()
               .without("Message-ID")
               .body("Order: 7\r\nFrom the shop\r\n>From the desk\r\n")
               .build()
        << QByteArray();
    // The mbox ends the message with a line end that the file lacks.
    QTest::newRow("no Message-ID, no line end after the last line")
        << MimeMessageBuilder().without("Message-ID").body("Order: 7\r\nThanks").build()
        << QByteArray();
}

// The orders database knows a message by its key wherever the message came from.
void TestMailboxParsing::messageKeyIsTheSameFromFileMboxAndMaildir()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, key);
    if (key.isEmpty()) {
        QByteArray asFile = message;
        // Goes to LF first and then to CR LF, so that a line that already ends in CR LF does not
        // become CR CR LF, and messages with either line end hash alike.
        asFile.replace("\r\n", "\n").replace("\n", "\r\n");
        // Matches the line end that the mbox adds, so a message whose last line is open gets the
        // same key from all three sources.
        if (!asFile.endsWith("\r\n"))
            asFile += "\r\n";
        key = QCryptographicHash::hash(asFile, QCryptographicHash::Sha256).toHex();
    }
    MailboxWriter::write(path(u"a.eml"_s), message);
    // The message stands second, so the grid rows are: 0 the file, 1 the other order, 2 this
    // message from the mbox, 3 from the Maildir.
    MailboxWriter::write(path(u"Inbox"_s), MailboxWriter::mbox({order("1"), message}));
    MailboxWriter::maildir(path(u"Maildir"_s), {{u"cur/1700000001.M1P1.host:2,S"_s, message}});
    const QStringList templates = {ParsingHarness::templateFile(u"mixed.txt"_s)};
    QCOMPARE(
        m_harness.run({path(u"a.eml"_s), path(u"Inbox"_s), path(u"Maildir"_s)}, templates).status,
        ParsingOutcome::Status::Completed);
    const ResultGrid &grid = m_harness.grid();
    // Checked before the keys, since the row numbers below hold only if each message gave exactly
    // one row.
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.messageKey(0), key);
    QCOMPARE(grid.messageKey(2), key);
    QCOMPARE(grid.messageKey(3), key);
    QVERIFY(grid.messageKey(1) != key); // the other message of the mbox
    QVERIFY(!grid.messageKey(1).isEmpty());
}

void TestMailboxParsing::mixedListOfFilesAndMailboxes()
{
    MailboxWriter::write(path(u"a.eml"_s), order("10"));
    MailboxWriter::write(path(u"Inbox"_s), MailboxWriter::mbox({order("11"), order("12")}));
    MailboxWriter::write(path(u"Empty.mbox"_s), {});
    // A bare message without an envelope line, under a mailbox's name: it has to be refused as a
    // whole, so no row may show 99.
    MailboxWriter::write(path(u"notes.mbox"_s), order("99"));
    const QByteArray cut = MailboxWriter::mbox({order("13"), order("14")});
    // The three bytes taken off include the line end of order 14, so its last line is left open.
    // That is reported as message 2 of this mailbox, yet the order still gives its row.
    MailboxWriter::write(path(u"Cut.mbox"_s), cut.first(cut.size() - 3));
    const QString maildir = path(u"Maildir"_s);
    // The later stamp is listed first and lies in new/. The expected rows have 15 before 16, so
    // messages are ordered by file name across cur/ and new/, not by folder or by the order of
    // writing.
    MailboxWriter::maildir(maildir, {{u"new/1700000002.M1P1.host"_s, order("16")},
                                     {u"cur/1700000001.M1P1.host:2,S"_s, order("15")}});
    // A file that vanished: its name is listed, its content gone.
    QVERIFY(QFile::link(path(u"nowhere"_s), maildir + u"/cur/1700000001.M2P1.host:2,S"_s));
    MailboxWriter::write(path(u"z.eml"_s), order("17"));
    const QStringList entries = {path(u"a.eml"_s),      path(u"Inbox"_s),    path(u"Empty.mbox"_s),
                                 path(u"notes.mbox"_s), path(u"Cut.mbox"_s), maildir,
                                 path(u"z.eml"_s)};
    // One job and two jobs have to agree on rows, their order, the problems and the notes.
    for (int jobs : {1, 2}) {
        ParsingOptions options;
        options.jobs = jobs;
        const ParsingOutcome outcome =
            m_harness.run(entries, {ParsingHarness::templateFile(u"mixed.txt"_s)}, options);
        QCOMPARE(outcome.status, ParsingOutcome::Status::Completed);
        // Empty.mbox and notes.mbox add no caption, and neither does the vanished message;
        // numbering starts again at 1 in each mbox.
        QCOMPARE(
            captionsOf(m_harness),
            (QStringList{u"a.eml"_s, u"Inbox#1"_s, u"Inbox#2"_s, u"Cut.mbox#1"_s, u"Cut.mbox#2"_s,
                         u"1700000001.M1P1.host:2,S"_s, u"1700000002.M1P1.host"_s, u"z.eml"_s}));
        QStringList references;
        for (int row = 0; row < m_harness.grid().rowCount(); ++row)
            references << m_harness.row(row).value(u"Reference"_s);
        QCOMPARE(references, (QStringList{u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s,
                                          u"16"_s, u"17"_s}));
        // The vanished message joins the skipped files; the rest are problems of mailboxes.
        const QString vanished = maildir + u"/cur/1700000001.M2P1.host:2,S"_s;
        QCOMPARE(outcome.skipped,
                 (QList<MessageLoadError>{{vanished, u"No such file or directory"_s}}));
        using Kind = MailboxProblem::Kind;
        // The number is the message concerned, counted from 1, or 0 when the problem is that of
        // the mailbox as a whole.
        QCOMPARE(outcome.mailboxProblems,
                 (QList<MailboxProblem>{{Kind::Empty, path(u"Empty.mbox"_s), 0, {}},
                                        {Kind::NotAMailbox, path(u"notes.mbox"_s), 0, {}},
                                        {Kind::CutShort, path(u"Cut.mbox"_s), 2, {}}}));
        QVERIFY(outcome.lostMessages());
        // The run itself shows only the template's repeated fields, once; the caller shows the
        // rest.
        QCOMPARE(m_harness.prompts(),
                 QStringList{u"message: Column already exists !\r\nReference, Quantity"_s});
        // The closing note line by line: the empty string gives the blank line between the skipped
        // files and the mailbox problems, which follow in the order of the entries.
        const QStringList expected = {
            u"These message files could not be read and have no row:"_s,
            vanished + u": No such file or directory"_s,
            QString(),
            u"Problems found in mailboxes:"_s,
            u"\"%1\": the mailbox holds no message."_s.arg(path(u"Empty.mbox"_s)),
            u"\"%1\": it is no mailbox: it does not begin with a \"From \" line. Nothing of it "
            "was parsed."_s.arg(path(u"notes.mbox"_s)),
            u"\"%1\", message 2: the message stops in the middle of a line: the mailbox was cut "
            "short. It was parsed as far as it goes."_s.arg(path(u"Cut.mbox"_s))};
        QCOMPARE(ParsingNotes::closingNote(LanguageFileReader(), outcome),
                 expected.join(u"\r\n"_s));
    }
}

void TestMailboxParsing::stopInsideAMailbox()
{
    QList<QByteArray> messages;
    for (int i = 1; i <= 6; ++i)
        messages << order(QByteArray::number(i));
    MailboxWriter::write(path(u"Inbox"_s), MailboxWriter::mbox(messages));
    MailboxWriter::write(path(u"after.eml"_s), order("7"));
    // With two jobs later messages may already be in work when STOP comes; they still must not
    // give rows, and neither may after.eml, which is an entry of its own.
    for (int jobs : {1, 2}) {
        ParsingOptions options;
        options.jobs = jobs;
        // STOP while message 3 (index 2) loads: its row is made, no further one.
        const ParsingOutcome outcome =
            m_harness.run({path(u"Inbox"_s), path(u"after.eml"_s)},
                          {ParsingHarness::templateFile(u"mixed.txt"_s)}, options, 2);
        QCOMPARE(outcome.status, ParsingOutcome::Status::Stopped);
        QCOMPARE(captionsOf(m_harness), (QStringList{u"Inbox#1"_s, u"Inbox#2"_s, u"Inbox#3"_s}));
    }
}

// The progress counts entries; inside an mbox it moves by the bytes before each message.
void TestMailboxParsing::progressMovesThroughAMailbox()
{
    const QByteArray small = order("1");
    // The filler makes the second message about four times as long as the others, so progress by
    // bytes differs clearly from progress by message count.
    const QByteArray large = order("2", QByteArray(small.size() * 3, 'x') + "\r\n");
    const QList<QByteArray> messages = {small, large, small, small};
    const QByteArray mbox = MailboxWriter::mbox(messages);
    MailboxWriter::write(path(u"first.eml"_s), small);
    MailboxWriter::write(path(u"Inbox"_s), mbox);
    m_harness.run({path(u"first.eml"_s), path(u"Inbox"_s)},
                  {ParsingHarness::templateFile(u"mixed.txt"_s)});
    // The first message of the mbox is at 0; each further one where its bytes begin, after its
    // envelope line.
    QList<int> expected = {0, 50};
    // Length of the first envelope line with its line end; the sum below takes it to be the same
    // for each message.
    const qsizetype envelope = mbox.indexOf('\n') + 1;
    qsizetype before = 0;
    // Each turn adds the start of the message after i, so the last message needs no turn: four
    // messages give three further positions.
    for (qsizetype i = 0; i + 1 < messages.size(); ++i) {
        // A message takes its envelope line, its own bytes and one byte for the blank line after
        // it. This holds only while no body line needs quoting, as a quote mark would add a byte.
        before += envelope + messages[i].size() + 1;
        const double within = double(before + envelope) / double(mbox.size());
        // The 1.0 is the finished first entry and the 2.0 the number of entries. Leaving the
        // envelopes out, sizes of 1, 4, 1 and 1 put the later messages at 1/7, 5/7 and 6/7 of the
        // mbox, so at about 57, 85 and 92; the cast cuts off fractions.
        expected << int((1.0 + within) * 100.0 / 2.0);
    }
    QCOMPARE(m_harness.positions(), expected);
    // Checks the computed values themselves: if cutting to whole percents made them equal, the
    // comparison above would prove little.
    QVERIFY(expected.at(2) > 50 && expected.at(2) < expected.at(3) && expected.at(4) < 100);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, or its meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(TestMailboxParsing)
#include "tst_mailboxparsing.moc"
