/*
 * Runs a helper program against one shared orders database and checks what is left in it. The
 * export tests hold two helpers at a ready line, release them together, and compare the counts
 * they print and the stored rows with numbers worked out from the same grid. The waiting tests let
 * a helper lock the file while a writer in this process appends two rows under a long or a short
 * busy policy. Folder and path are set anew before each test, so no test sees the rows of another.
 */
#include "export/orders/OrdersDatabaseFile.h"
#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "OrdersTestSupport.h"
#include "ScriptedPrompter.h"

#include <memory>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Status = OrdersDatabaseWriter::Result::Status;

// Two programs at one orders database: each order stored once, neither failing for the other.
class TestOrdersConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void twoProgramsExportTheSameGrid_data();
    void twoProgramsExportTheSameGrid();
    void twoProgramsExportTheSameMessages_data();
    void twoProgramsExportTheSameMessages();
    void waitsForAProgramThatHoldsTheDatabase();
    void givesUpWhenTheWaitRunsOut();

private:
    std::unique_ptr<QProcess> startHelper(const QStringList &arguments, const QString &firstLine);
    void createDatabase();
    // Runs the helper with `arguments` twice at once; the sums of what both added and skipped.
    void exportTwiceAtOnce(const QStringList &arguments, int *added, int *skipped);
    // Appends two rows while the helper holds the database for `holdMs`.
    OrdersDatabaseWriter::Result appendWhileHeld(int holdMs, const SqliteBusyPolicy &policy);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

namespace {

// The message test expects half as many messages as rows, because each message fills two rows, so
// this number has to stay even.
constexpr int kRows = 400;
constexpr int kProcessTimeoutMs = 300000;

struct Expected {
    int keys = 0;    // distinct complete keys in the grid
    int keyed = 0;   // rows with a complete key
    int keyless = 0; // rows without one
};

// Counts a row as keyed when column 2 is filled, and tells keys apart by columns 2 and 3 joined. A
// change to the column order of the shared grid has to be followed here.
Expected expectedOf(const ResultGrid &grid)
{
    Expected expected;
    QSet<QString> keys;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.cell(row, 2).isEmpty()) {
            ++expected.keyless;
        } else {
            ++expected.keyed;
            keys.insert(grid.cell(row, 2) + grid.cell(row, 3));
        }
    }
    expected.keys = static_cast<int>(keys.size());
    return expected;
}

} // namespace

void TestOrdersConcurrency::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Shared Orders.mdb"));
}

// Returns a running helper that has already printed the expected first line, or null if it does
// not start, stays silent past the limit or prints something else. The caller owns the process,
// and destroying a QProcess that still runs kills it.
std::unique_ptr<QProcess> TestOrdersConcurrency::startHelper(const QStringList &arguments,
                                                             const QString &firstLine)
{
    auto process = std::make_unique<QProcess>();
    // The helper's errors go to the test's own error output, so they cannot mix with the lines
    // read below.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/orders_export_helper"),
                   arguments);
    if (!process->waitForStarted() || !process->waitForReadyRead(kProcessTimeoutMs))
        return nullptr;
    if (process->readLine().trimmed() != firstLine.toUtf8())
        return nullptr;
    return process;
}

void TestOrdersConcurrency::createDatabase()
{
    QCOMPARE(OrdersDatabaseFile::createFromTemplate(OrdersTemplate::find(), m_path), QString());
}

void TestOrdersConcurrency::twoProgramsExportTheSameGrid_data()
{
    QTest::addColumn<bool>("databaseExists");
    QTest::newRow("both create the missing database") << false;
    QTest::newRow("both append to an existing database") << true;
}

void TestOrdersConcurrency::exportTwiceAtOnce(const QStringList &arguments, int *added,
                                              int *skipped)
{
    // Both helpers are up and waiting before either gets its go, so that the time a process needs
    // to start does not pull the two exports apart.
    const auto first = startHelper(arguments, QStringLiteral("ready"));
    const auto second = startHelper(arguments, QStringLiteral("ready"));
    // A failed check leaves only this function, which is why the callers ask currentTestFailed
    // before they use the sums.
    QVERIFY(first && second);
    first->write("go\n");
    second->write("go\n");

    static const QRegularExpression counts(QStringLiteral("added=(\\d+) skipped=(\\d+)"));
    for (QProcess *process : {first.get(), second.get()}) {
        QVERIFY(process->waitForFinished(kProcessTimeoutMs));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        const auto match = counts.match(QString::fromUtf8(process->readAll()));
        QVERIFY(match.hasMatch());
        *added += match.captured(1).toInt();
        *skipped += match.captured(2).toInt();
    }
}

void TestOrdersConcurrency::twoProgramsExportTheSameGrid()
{
    QFETCH(bool, databaseExists);
    if (databaseExists)
        createDatabase();
    int added = 0;
    int skipped = 0;
    exportTwiceAtOnce({QStringLiteral("export"), m_path, QString::number(kRows)}, &added, &skipped);
    if (QTest::currentTestFailed())
        return;

    const Expected expected = expectedOf(*OrdersTestSupport::sharedGrid(kRows));
    // The grid must hold repeated keys as well as rows without a key, or the sums below would hold
    // without testing either rule.
    QVERIFY(expected.keys > 0 && expected.keys < expected.keyed && expected.keyless > 0);
    // count(OrderID) passes over NULL, so the third number is the count of rows stored without a
    // key.
    const QStringList summary = OrdersTestSupport::stored(
        m_path,
        QStringLiteral("count(OrderID), count(DISTINCT OrderID), count(*) - count(OrderID)"));
    QCOMPARE(summary,
             QStringList{QStringLiteral("%1|%1|%2").arg(expected.keys).arg(2 * expected.keyless)});
    // A row without a key cannot be recognised again, so both programs add it. With 10 keyed rows
    // of 8 keys and 2 keyless rows, for example, they add 8 + 2 * 2 = 12 and skip 2 * 10 - 8 = 12,
    // together the 24 rows they were given.
    QCOMPARE(added, expected.keys + 2 * expected.keyless);
    QCOMPARE(skipped, 2 * expected.keyed - expected.keys);
}

void TestOrdersConcurrency::twoProgramsExportTheSameMessages_data()
{
    twoProgramsExportTheSameGrid_data();
}

// Mail without order keys, each message twice in the grid: every message is stored once, and
// the counts of both programs add up to what the grids held.
void TestOrdersConcurrency::twoProgramsExportTheSameMessages()
{
    QFETCH(bool, databaseExists);
    if (databaseExists)
        createDatabase();
    int added = 0;
    int skipped = 0;
    exportTwiceAtOnce({QStringLiteral("export-messages"), m_path, QString::number(kRows)}, &added,
                      &skipped);
    if (QTest::currentTestFailed())
        return;

    // 400 rows make 200 messages. The two programs bring 800 rows, so 200 are added and 600
    // skipped.
    const int messages = kRows / 2;
    QCOMPARE(OrdersTestSupport::stored(
                 m_path, QStringLiteral("count(*), count(DISTINCT MessageKey), count(OrderID)")),
             QStringList{QStringLiteral("%1|%1|0").arg(messages)});
    QCOMPARE(added, messages);
    QCOMPARE(skipped, 2 * kRows - messages);
}

// A Failed status can also stem from the helper, with an error text of its own, so a test that
// expects a failure has to look at the error as well.
OrdersDatabaseWriter::Result TestOrdersConcurrency::appendWhileHeld(int holdMs,
                                                                    const SqliteBusyPolicy &policy)
{
    createDatabase();
    // The helper reports the lock before the append below begins, so the writer meets a database
    // that is already held.
    const auto holder = startHelper({QStringLiteral("hold"), m_path, QString::number(holdMs)},
                                    QStringLiteral("locked"));
    if (!holder)
        return {Status::Failed, {}, QStringLiteral("the holding program did not start")};
    ScriptedPrompter prompter;
    OrdersDatabaseWriter writer(prompter, OrdersTestSupport::codes(), OrdersTemplate::find());
    writer.setBusyPolicy(policy);
    const auto grid = OrdersTestSupport::grid(QStringLiteral("From|Reference|OrderNumber"),
                                              {"Shareit|R1|1", "Shareit|R2|2"});
    const auto result = writer.append(m_path, *grid);
    // The holder is waited for even when the append has given up, so that its lock is gone before
    // the test reads the table.
    if (!holder->waitForFinished(kProcessTimeoutMs) || holder->exitCode() != 0)
        return {Status::Failed, {}, QStringLiteral("the holding program failed")};
    return result;
}

void TestOrdersConcurrency::waitsForAProgramThatHoldsTheDatabase()
{
    // Each try waits 100 ms; the holder lets go after 1.5 s.
    const auto result = appendWhileHeld(1500, {100, kProcessTimeoutMs});
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, 2);
}

void TestOrdersConcurrency::givesUpWhenTheWaitRunsOut()
{
    // The writer gives up after 200 ms; the holder keeps the database for 3 s.
    const auto result = appendWhileHeld(3000, {50, 200});
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(m_path) && result.error.contains(QLatin1String("locked")),
             qPrintable(result.error));
    QCOMPARE(OrdersTestSupport::stored(m_path, QStringLiteral("OrderID")), QStringList());
}

QTEST_GUILESS_MAIN(TestOrdersConcurrency)
#include "tst_ordersconcurrency.moc"
