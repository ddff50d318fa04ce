#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "parsing/WorkerProcess.h"
#include "ParsingHarness.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

// A run on worker processes or worker threads gives exactly what a run file by file gives: the
// same columns with the same widths, the same rows, the same messages in the same order, the
// same progress, the same end, on a mixed corpus whose rule list changes along the way, in files
// and in mailboxes. A worker process that ends in the middle of a run costs the row of the
// message it was reading, no other.
class TestParallelParsing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parallelEqualsSerial_data();
    void parallelEqualsSerial();
    void endedWorkerCostsOneMessage();

private:
    struct Snapshot {
        ParsingOutcome outcome;
        QStringList titles;
        QList<int> widths;
        QList<QStringList> rows;
        QStringList prompts;
        QList<int> positions;
    };
    Snapshot run(const QStringList &files, int jobs, qsizetype stopAt, bool processes = true);
    QString write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
    QStringList m_corpus;
    QStringList m_mailboxes; // an mbox and a Maildir of the corpus's Internet messages
    QStringList m_templates;
    ParsingHarness m_harness;
};

// Ends the process on failure, since QVERIFY does not fit a function that returns a value. The
// file is closed, and so written out, before the caller gets the path.
QString TestParallelParsing::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestParallelParsing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir mail(ParsingHarness::mail(QString()));
    // Every reseller (the ShareIt and SoftKey ones change the rule list for the files after
    // them), a skipped refund, a message left encoded, Outlook files, broken files and plain mail.
    const QStringList fixtures = {
        u"resellers/avangate-new-order.eml"_s,
        u"resellers/2checkout-new-order.eml"_s,
        u"resellers/avangate-refund.eml"_s,
        u"resellers/shareit-order.eml"_s,
        u"resellers/paypro-order.eml"_s,
        u"resellers/allsoft-order.eml"_s,
        u"resellers/softkey-order-koi8r.eml"_s,
        u"resellers/softkey-order-cp1251.eml"_s,
        u"multipart/pgp-encrypted.eml"_s,
        u"multipart/text-first.eml"_s,
        u"msg/unicode.msg"_s,
        u"msg/ansi-windows-1251.msg"_s,
        u"broken/binary.eml"_s,
        u"broken/truncated-multipart.eml"_s,
        u"charset/qp-windows-1251.eml"_s,
        u"single/plain-utf8.eml"_s,
    };
    for (const QString &fixture : fixtures)
        m_corpus << mail.filePath(fixture);
    // Plain mail whose blank runs only the rule as written matches.
    for (int i = 0; i < 8; ++i) {
        const QByteArray body = "Order: " + QByteArray::number(2000 + i) +
                                "\r\nQuantity  =  " + QByteArray::number(i + 1) +
                                "\r\nCustomer: Kim\r\nTotal: 9.00 EUR\r\n";
        m_corpus << write(u"blank-runs-%1.eml"_s.arg(i), MimeMessageBuilder().body(body).build());
    }
    QList<QByteArray> messages;
    QList<std::pair<QString, QByteArray>> maildir;
    for (const QString &path : std::as_const(m_corpus)) {
        // An Outlook file is no Internet message and cannot go into these mailboxes. Of the 16
        // fixtures and 8 generated files two are left out, which gives 22 messages.
        if (path.endsWith(u".msg"_s))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        messages << file.readAll();
        // The list's size grows with each message, so the names are distinct and ascend from
        // 1700000000.
        maildir.append({u"new/%1.M1P1.host"_s.arg(1700000000 + maildir.size()), messages.last()});
    }
    m_mailboxes << write(u"Inbox"_s, MailboxWriter::mbox(messages));
    m_mailboxes << m_dir.filePath(u"Maildir"_s);
    MailboxWriter::maildir(m_mailboxes.last(), maildir);
    for (const char *reseller : {"avangate", "shareit", "paypro", "allsoft", "softkey"})
        m_templates << ParsingHarness::templateFile(
            u"resellers/%1.txt"_s.arg(QLatin1String(reseller)));
    m_templates << ParsingHarness::templateFile(u"mixed.txt"_s);
}

TestParallelParsing::Snapshot TestParallelParsing::run(const QStringList &files, int jobs,
                                                       qsizetype stopAt, bool processes)
{
    ParsingOptions options;
    options.showDate = true;
    options.jobs = jobs;
    options.workerProcesses = processes;
    Snapshot snapshot;
    snapshot.outcome = m_harness.run(files, m_templates, options, stopAt);
    const ResultGrid &grid = m_harness.grid();
    snapshot.titles = m_harness.titles();
    for (int column = 0; column < grid.columnCount(); ++column)
        snapshot.widths << grid.width(column);
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.cell(row, column);
        snapshot.rows << cells;
    }
    snapshot.prompts = m_harness.prompts();
    snapshot.positions = m_harness.positions();
    return snapshot;
}

void TestParallelParsing::parallelEqualsSerial_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<qsizetype>("stopAt");

    // Three rounds of 24 files, 72 in all: in later rounds the files that stood before a ShareIt
    // or SoftKey message are met again with the rule list it left.
    QStringList forward;
    for (int round = 0; round < 3; ++round)
        forward += m_corpus;
    QStringList backward(forward.crbegin(), forward.crend());
    QStringList shuffled = forward;
    // A fixed seed gives the same order on each start, so a failure can be repeated.
    QRandomGenerator random(20240305);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    QTest::newRow("corpus three times") << forward << qsizetype(-1);
    QTest::newRow("backwards") << backward << qsizetype(-1);
    QTest::newRow("shuffled") << shuffled << qsizetype(-1);
    QTest::newRow("stopped at file 40") << shuffled << qsizetype(40);
    QStringList failing = shuffled;
    // Index 50 of 72 leaves files on both sides of the missing one.
    failing.insert(50, m_dir.filePath(u"missing.eml"_s));
    QTest::newRow("a missing file ends the run") << failing << qsizetype(-1);
    const QStringList mixed = m_corpus + m_mailboxes + m_corpus + m_mailboxes;
    QTest::newRow("mailboxes among files") << mixed << qsizetype(-1);
    // Counted by messages, 24 + 7 = 31 falls on the eighth of the mbox's 22 messages, which take
    // 24 to 45. Counted by list entries it would fall in the second copy of the corpus instead.
    QTest::newRow("stopped inside a mailbox") << mixed << qsizetype(m_corpus.size() + 7);
}

void TestParallelParsing::parallelEqualsSerial()
{
    QFETCH(QStringList, files);
    QFETCH(qsizetype, stopAt);
    // The worker program is built beside the tests.
    QVERIFY(!WorkerProcess::program().isEmpty());
    const Snapshot serial = run(files, 1, stopAt);
    QVERIFY(serial.rows.size() > 10);
    for (bool processes : {true, false}) {
        for (int jobs : {2, 3, 8}) {
            const Snapshot parallel = run(files, jobs, stopAt, processes);
            QCOMPARE(parallel.outcome, serial.outcome);
            QCOMPARE(parallel.titles, serial.titles);
            QCOMPARE(parallel.widths, serial.widths);
            QCOMPARE(parallel.rows, serial.rows);
            QCOMPARE(parallel.prompts, serial.prompts);
            QCOMPARE(parallel.positions, serial.positions);
        }
    }
}

namespace {

// The worker processes of this process (quorvix-parser children).
QList<pid_t> workerProcesses()
{
    QList<pid_t> workers;
    const QString parent = QString::number(::getpid());
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/%1/stat"_s.arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype close = line.lastIndexOf(u')');
        const QStringList rest = line.mid(close + 2).split(u' ');
        if (line.contains(u"(quorvix-parser)"_s) && rest.size() > 1 && rest[1] == parent)
            workers << pid_t(entry.toInt());
    }
    return workers;
}

} // namespace

void TestParallelParsing::endedWorkerCostsOneMessage()
{
    // More messages than a run has in flight, so that the worker has messages to read still when
    // it is ended at the first row.
    QStringList files;
    for (int round = 0; round < 8; ++round)
        files += m_corpus;
    const Snapshot serial = run(files, 1, -1);
    m_harness.onFileLoaded([](qsizetype index) {
        if (index == 0) {
            const QList<pid_t> workers = workerProcesses();
            QCOMPARE(workers.size(), 2);
            ::kill(workers.first(), SIGKILL);
        }
    });
    const Snapshot parallel = run(files, 2, -1);
    m_harness.onFileLoaded({});
    // The message the worker was reading, if it was reading one, could not be read; every other
    // message gave its row.
    QVERIFY(parallel.outcome.skipped.size() <= 1);
    if (!parallel.outcome.skipped.isEmpty())
        QVERIFY2(parallel.outcome.skipped.first().reason.contains(u"signal 9"_s),
                 qPrintable(parallel.outcome.skipped.first().reason));
    QVERIFY(parallel.rows.size() >= serial.rows.size() - 1);
    qsizetype matched = 0;
    for (const QStringList &row : serial.rows) {
        if (matched < parallel.rows.size() && parallel.rows[matched] == row)
            ++matched;
    }
    QCOMPARE(matched, parallel.rows.size());
    QCOMPARE(parallel.titles, serial.titles);
}

QTEST_GUILESS_MAIN(TestParallelParsing)
#include "tst_parallelparsing.moc"
