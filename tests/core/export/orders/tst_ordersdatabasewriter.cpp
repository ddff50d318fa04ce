/*
 * Drives the orders writer against a real SQLite file in a temporary folder and checks the result,
 * the prompts shown, the files left behind and the stored rows. A scripted prompter supplies the
 * answers, so each test lists its expected prompts before it calls write. The template path is
 * looked up once for the whole run, while folder and database path are new for each test. Where a
 * backup matters, backupHooks gives it a fixed name that the test can look for, and comparing
 * whole file contents shows whether a database was touched at all.
 */
#include "export/orders/OrdersConnection.h"
#include "export/orders/OrdersDatabaseBackup.h"
#include "export/orders/OrdersDatabaseFile.h"
#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "export/OutputTarget.h"
#include "OrdersTestSupport.h"
#include "ScriptedPrompter.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using OrdersTestSupport::grid;
using OrdersTestSupport::stored;
using Status = OrdersDatabaseWriter::Result::Status;

namespace {

// Column titles for most grids here, separated by bars. The row texts are split the same way, so
// an empty field between two bars, as in b|Shareit||2|T, is an empty cell.
const QString kKeyTitles = QStringLiteral("File Name|From|Reference|OrderNumber|ProductName");

// The full wording of the creation question, with its line break and the blank before it, so a
// change to the prompt text has to be made here too.
QString createQuestion(const QString &path)
{
    return QStringLiteral("File '") + path +
           QStringLiteral("'\ndoes not exist. \nDo you want to create a new database ?");
}

QString alreadyStored(const QString &key)
{
    return QStringLiteral("Order ") + key + QStringLiteral(" is already in the database !");
}

// A file that cannot be opened gives the same empty result as an empty file, so comparing contents
// does not by itself prove that a file exists.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What only the SQLite orders database file has: its creation from the template, its backup,
// paths and files that are no database. The rules of the rows: tst_ordersbackends.
class TestOrdersDatabaseWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void answerNoWritesNothing();
    void newDatabaseIsACopyOfTheTemplate();
    void missingTemplateCreatesNothing();
    void creationKeepsADatabaseMadeMeanwhile();
    void folderThatCannotHoldTheDatabase();
    void sameExportTwiceAddsOnlyKeylessRows();
    void fileThatIsNoDatabase();
    void backupHoldsOnlyCommittedRows_data();
    void backupHoldsOnlyCommittedRows();
    void olderDatabaseIsBackedUpBeforeItsUpgrade();
    void declinedUpgradeLeavesTheFileAsItWas();
    void valuesKeepTheirTypes();
    void awkwardDatabasePaths_data();
    void awkwardDatabasePaths();

private:
    // An orders database at m_path made before messages were recorded; its bytes.
    QByteArray makeOlderDatabase() const;
    OrdersDatabaseWriter writer(ScriptedPrompter &prompter, const QString &templatePath) const;
    OrdersDatabaseWriter writer(ScriptedPrompter &prompter) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Set once in initTestCase and only read by the tests, unlike the folder and the path, which
    // init replaces.
    QString m_template;
    // Backups are named as the export run names them for Orders.mdb at one fixed moment.
    OrdersDatabaseWriter::Hooks backupHooks() const;
};

void TestOrdersDatabaseWriter::initTestCase()
{
    m_template = OrdersTemplate::find();
    // When a check fails in initTestCase, Qt Test runs none of the test functions, so they can
    // rely on a template path that is not empty.
    QVERIFY2(!m_template.isEmpty(), "the built template database MyOrders0.mdb0 is missing");
}

void TestOrdersDatabaseWriter::init()
{
    // Assigning a new folder destroys the previous one, and QTemporaryDir then removes it with the
    // files of the last test.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Orders.mdb"));
}

OrdersDatabaseWriter TestOrdersDatabaseWriter::writer(ScriptedPrompter &prompter,
                                                      const QString &templatePath) const
{
    return OrdersDatabaseWriter(prompter, OrdersTestSupport::codes(), templatePath);
}

OrdersDatabaseWriter TestOrdersDatabaseWriter::writer(ScriptedPrompter &prompter) const
{
    return writer(prompter, m_template);
}

// Fills only the first hook, which supplies the backup path, and leaves the other two empty. The
// fixed moment of 5 March 2024, 14:07:09 gives the name Orders_backup_05-03-24 14-07-09.mdb, which
// the backup tests look up.
OrdersDatabaseWriter::Hooks TestOrdersDatabaseWriter::backupHooks() const
{
    const OutputTarget target = OutputTarget::fromFile(m_path);
    // The target is captured by value because the hook is called after this function has returned.
    return {[target] { return target.backupPath(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))); },
            {},
            {}};
}

void TestOrdersDatabaseWriter::answerNoWritesNothing()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(false, createQuestion(m_path));
    const auto result = writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Declined);
    QCOMPARE(prompter.prompts().size(), 1);
    // Declining must leave the folder empty: no database and no file from a creation begun too
    // early.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestOrdersDatabaseWriter::newDatabaseIsACopyOfTheTemplate()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    // The grid has titles but no rows, so nothing is inserted after the copy and the new file can
    // be compared with the template byte by byte.
    const auto result = writer(prompter).write(m_path, *grid(kKeyTitles, {}));
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(contentOf(m_path), contentOf(m_template));
    // No backup of a database that did not exist, no temporary file left.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Orders.mdb"});
}

void TestOrdersDatabaseWriter::missingTemplateCreatesNothing()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    // The path points into the new temporary folder, where no template was ever put. The user
    // agrees to the creation, so the failure comes from the copy and not from the answer.
    const auto result = writer(prompter, m_dir->filePath(OrdersTemplate::fileName()))
                            .write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QCOMPARE(result.status, Status::Failed);
    // The error has to name both files, the template that is missing and the database that could
    // not be made.
    QVERIFY2(result.error.contains(QLatin1String("MyOrders0.mdb0")), qPrintable(result.error));
    QVERIFY2(result.error.contains(m_path), qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(m_path));
}

void TestOrdersDatabaseWriter::creationKeepsADatabaseMadeMeanwhile()
{
    // Another program created the database between the test for it and the copy.
    QFile other(m_path);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("made by another program");
    other.close();
    // A database that is already there counts as success, reported by the empty string, and must
    // not be overwritten. This lets two programs create the same database at once without either
    // losing its rows.
    QCOMPARE(OrdersDatabaseFile::createFromTemplate(m_template, m_path), QString());
    QCOMPARE(contentOf(m_path), QByteArray("made by another program"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Orders.mdb"});
}

void TestOrdersDatabaseWriter::folderThatCannotHoldTheDatabase()
{
    // The parent folder does not exist, and the writer is expected to report this instead of
    // creating the folder.
    const QString path = m_dir->filePath(QStringLiteral("no such folder/Orders.mdb"));
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    const auto result = writer(prompter).write(path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.startsWith(QStringLiteral("Cannot create the orders database \"") + path +
                                     QLatin1Char('"')),
             qPrintable(result.error));
}

void TestOrdersDatabaseWriter::sameExportTwiceAddsOnlyKeylessRows()
{
    // The second row has no reference, so it gets no OrderID and cannot be recognised when it is
    // exported again.
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit||2|T", "c|PayPro|R3|3|T"});
    ScriptedPrompter first;
    first.expectQuestion(true);
    QCOMPARE(writer(first).write(m_path, *rows).records.added, 3);
    // Taken between the two runs, as this is the state that the backup of the second run has to
    // hold.
    const QStringList before = stored(m_path, QStringLiteral("OrderNumber, OrderID"));

    ScriptedPrompter second;
    // The second run asks no creation question, since the file exists. It reports the first and
    // the third row, whose keys are already stored.
    second.expectRepeatedMessage(false, alreadyStored("Shareit-R1-1"));
    second.expectRepeatedMessage(false, alreadyStored("PayPro-R3-3"));
    const auto result = writer(second).write(m_path, *rows, backupHooks());
    QVERIFY(second.allAnswered());
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, 1);
    QCOMPARE(result.records.skipped, 2);
    // The keyless order 2 now appears twice, the other two once: 3 rows from the first run and 1
    // from the second.
    QCOMPARE(stored(m_path, QStringLiteral("OrderNumber, OrderID")),
             QStringList({"1|Shareit-R1-1", "2|<null>", "3|PayPro-R3-3", "2|<null>"}));
    const QString backup = m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.mdb"));
    QCOMPARE(stored(backup, QStringLiteral("OrderNumber, OrderID")), before);
}

void TestOrdersDatabaseWriter::fileThatIsNoDatabase()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray text("This is a plain text file, no database.\n");
    file.write(text);
    file.close();

    // No prompt is scripted: the file exists, so there is nothing to create, and it is refused
    // without asking the user.
    ScriptedPrompter prompter;
    const auto result =
        writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}), backupHooks());
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(m_path) &&
                 result.error.contains(QLatin1String("not a database")),
             qPrintable(result.error));
    QVERIFY2(!result.recordsKept, "nothing of the export is in the file");
    // Refused before anything was opened: no backup, no journal.
    QCOMPARE(contentOf(m_path), text);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Orders.mdb"});
}

void TestOrdersDatabaseWriter::backupHoldsOnlyCommittedRows_data()
{
    QTest::addColumn<int>("uncommittedRows");
    QTest::addColumn<bool>("copied");
    // A few rows stay in the other program's memory; many spill into the file under its
    // exclusive lock, and the copy waits for it in vain.
    QTest::newRow("uncommitted rows in the writer's memory") << 3 << true;
    // 3000 rows with 500 characters of street text come to about 1.5 million characters, far more
    // than a cache of 10 pages can hold. Three such rows stay well within it.
    QTest::newRow("uncommitted rows spilled into the file") << 3000 << false;
}

void TestOrdersDatabaseWriter::backupHoldsOnlyCommittedRows()
{
    QFETCH(int, uncommittedRows);
    QFETCH(bool, copied);
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    QCOMPARE(writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"})).status,
             Status::Written);
    const QString backup = m_dir->filePath(QStringLiteral("backup.mdb"));
    // Qt keeps connections under a name for the whole process, so this second one needs its own
    // name and is removed by that name at the end.
    const QString otherName = QStringLiteral("another program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
        other.setDatabaseName(m_path);
        QVERIFY(other.open());
        QSqlQuery query(other);
        // Such a small cache makes SQLite write changed pages to the file before the commit, which
        // is what the second data row is about.
        QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size = 10")));
        // Takes the write lock at the start of the transaction. Other connections can still read
        // the last committed state until changed pages have to go into the file.
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(
            query.prepare(QStringLiteral("INSERT INTO MyOrders1 (OrderID, Street) VALUES (?, ?)")));
        for (int row = 0; row < uncommittedRows; ++row) {
            query.addBindValue(QStringLiteral("Uncommitted-%1").arg(row));
            query.addBindValue(QString(500, u's'));
            QVERIFY(query.exec());
        }
        // Each try waits 100 ms and the whole attempt ends after 500 ms, so the case that cannot
        // succeed stays short.
        const SqliteBusyPolicy policy{100, 500};
        OrdersConnection connection(m_path, policy);
        QCOMPARE(connection.open(), QString());
        const QString made =
            OrdersDatabaseBackup::take(connection.database(), m_path, backup, policy);
        // The backup returns the path it wrote, or an empty string if it made no copy.
        QCOMPARE(made, copied ? backup : QString());
        // The transaction has to stay open until the backup is done. Rolling back earlier would
        // drop the uncommitted rows and release the lock that the test is about.
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
    }
    // Called after the block, when the connection and its query are destroyed, because Qt warns
    // about removing a connection that is still in use.
    QSqlDatabase::removeDatabase(otherName);
    if (copied)
        QCOMPARE(stored(backup, QStringLiteral("OrderID")), QStringList{"Shareit-R1-1"});
    else
        QVERIFY2(!QFileInfo::exists(backup), "a failed copy leaves no file");
}

// Builds the table without the MessageKey column, which is what makes the writer offer the
// upgrade. The row x-1-1 lets the tests see that old orders survive. The path must not hold a
// database yet, as CREATE TABLE fails on an existing table.
QByteArray TestOrdersDatabaseWriter::makeOlderDatabase() const
{
    OrdersTestSupport::execute(m_path, QStringLiteral("CREATE TABLE MyOrders1 (Vendor TEXT, "
                                                      "Reference TEXT, OrderNumber INTEGER, "
                                                      "ProductName TEXT, OrderID TEXT)"));
    OrdersTestSupport::execute(
        m_path, QStringLiteral("CREATE UNIQUE INDEX MyOrders1_OrderID ON MyOrders1 (OrderID)"));
    OrdersTestSupport::execute(
        m_path, QStringLiteral("INSERT INTO MyOrders1 (Vendor, OrderID) VALUES ('x', 'x-1-1')"));
    return contentOf(m_path);
}

void TestOrdersDatabaseWriter::olderDatabaseIsBackedUpBeforeItsUpgrade()
{
    makeOlderDatabase();
    ScriptedPrompter prompter;
    prompter.expectQuestion(true, QStringLiteral("The orders database '") + m_path +
                                      QStringLiteral("'\ndoes not yet record the message of each "
                                                     "order (the field MessageKey), so a message "
                                                     "could be stored twice. \nDo you want to "
                                                     "upgrade it ? A backup copy is taken first."));
    // The reference is empty, so the order gets no OrderID. The last argument gives the row its
    // message key, and that is what needs the new column.
    const auto rows = grid(kKeyTitles, {"a|shop@example.test||1|T"}, {"a1@shop.example"});
    const auto result = writer(prompter).write(m_path, *rows, backupHooks());
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, 1);
    // The backup is SQLite's own copy of the database as it was before the upgrade.
    QCOMPARE(stored(m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.mdb")),
                    QStringLiteral("Vendor, OrderID")),
             QStringList{"x|x-1-1"});
    // The upgrade keeps the old row and leaves its MessageKey NULL, since nothing is known about
    // its message. The new row is the reverse, with a message key and no OrderID.
    QCOMPARE(stored(m_path, QStringLiteral("Vendor, OrderID, MessageKey")),
             QStringList({"x|x-1-1|<null>", "shop@example.test|<null>|a1@shop.example"}));
}

void TestOrdersDatabaseWriter::declinedUpgradeLeavesTheFileAsItWas()
{
    const QByteArray before = makeOlderDatabase();
    ScriptedPrompter prompter;
    prompter.expectQuestion(false, QStringLiteral("Do you want to upgrade it ?"));
    const auto result = writer(prompter).write(
        m_path, *grid(kKeyTitles, {"a|shop@example.test||1|T"}, {"a1@shop.example"}),
        backupHooks());
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Declined);
    // Comparing bytes is stricter than comparing rows: it would also show a column added before
    // the question was answered.
    QCOMPARE(contentOf(m_path), before);
    // Nothing written, so no backup either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Orders.mdb"});
}

void TestOrdersDatabaseWriter::valuesKeepTheirTypes()
{
    // Whole numbers as SQLite integers, text as text (the rules shared with every back end are
    // tested in tst_ordersbackends).
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    // The leading blank in 12 is skipped, $10 is hexadecimal for 16 and -3 keeps its sign, so all
    // three become integers. Street holds 1, which looks like a number but must stay text.
    const auto rows =
        grid(QStringLiteral("From|OrderNumber|ProductID|Quantity|Street"), {"x| 12|$10|-3|1"});
    QCOMPARE(writer(prompter).write(m_path, *rows).status, Status::Written);
    QCOMPARE(stored(m_path, QStringLiteral("typeof(OrderNumber), typeof(ProductID), "
                                           "typeof(Quantity), Street, typeof(Street)")),
             QStringList{"integer|integer|integer|1|text"});
}

// The names carry characters that SQLite or Qt could take for something other than a file name. As
// a URI, the second would ask for read-only mode and end at the number sign, and SQLite opens the
// bare name :memory: without any file.
void TestOrdersDatabaseWriter::awkwardDatabasePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks and quote") << "My 'Orders' .mdb";
    QTest::newRow("URI characters") << "a?mode=ro#frag%20;x=1.mdb";
    QTest::newRow("looks like a URI") << "file:orders.mdb";
    QTest::newRow("memory database name") << ":memory:";
    QTest::newRow("non-ASCII") << "Заказы 注文.mdb";
}

void TestOrdersDatabaseWriter::awkwardDatabasePaths()
{
    QFETCH(QString, name);
    // Joined by hand because QTemporaryDir::filePath refuses absolute paths, and Qt counts a name
    // that starts with a colon, such as :memory:, as absolute.
    const QString path = m_dir->path() + QLatin1Char('/') + name;
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T"});
    ScriptedPrompter prompter;
    prompter.expectQuestion(true, createQuestion(path));
    QCOMPARE(writer(prompter).write(path, *rows).status, Status::Written);
    // Exactly one file with exactly this name shows that no part of the name was cut off, decoded
    // or taken as an option.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{name});
    QCOMPARE(stored(path, QStringLiteral("OrderID")), QStringList{"Shareit-R1-1"});

    // The second run finds that very file.
    prompter.expectRepeatedMessage(false, alreadyStored("Shareit-R1-1"));
    // The same prompter serves both runs. A second creation question would mean that the writer
    // looked for the file under another name than it had created.
    QCOMPARE(writer(prompter).write(path, *rows).records.skipped, 1);
}

QTEST_GUILESS_MAIN(TestOrdersDatabaseWriter)
#include "tst_ordersdatabasewriter.moc"
