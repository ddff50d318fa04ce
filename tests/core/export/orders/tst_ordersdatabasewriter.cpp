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
#include <QTemporaryDir>
#include <QTest>

using OrdersTestSupport::grid;
using OrdersTestSupport::stored;
using Status = OrdersDatabaseWriter::Result::Status;

namespace {

const QString kKeyTitles = QStringLiteral("File Name|From|Reference|OrderNumber|ProductName");
const QString kKeyFields = QStringLiteral("Vendor, Reference, OrderNumber, ProductName, OrderID");

QString createQuestion(const QString &path)
{
    return QStringLiteral("File '") + path +
           QStringLiteral("'\ndoes not exist. \nDo you want to create a new database ?");
}

QString alreadyStored(const QString &key)
{
    return QStringLiteral("Order ") + key + QStringLiteral(" is already in the database !");
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOrdersDatabaseWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void oneExport_data();
    void oneExport();
    void answerNoWritesNothing();
    void newDatabaseIsACopyOfTheTemplate();
    void missingTemplateCreatesNothing();
    void creationKeepsADatabaseMadeMeanwhile();
    void folderThatCannotHoldTheDatabase();
    void sameExportTwiceAddsOnlyKeylessRows();
    void repeatedMessagesCanBeSilencedByKind();
    void progressReportsAddedRows();
    void fileThatIsNoDatabase();
    void databaseWithoutTheTable();
    void tableWithoutAMappedField();
    void tableWithoutAUniqueOrderIdIndex();
    void awkwardValuesAreStoredAsGiven();
    void awkwardDatabasePaths_data();
    void awkwardDatabasePaths();

private:
    OrdersDatabaseWriter writer(ScriptedPrompter &prompter, const QString &templatePath) const;
    OrdersDatabaseWriter writer(ScriptedPrompter &prompter) const;
    // A database with the given schema statements, made without the writer.
    QString databaseWith(const QStringList &statements) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_template;
    // Backups are named as the export run names them for Orders.mdb at one fixed moment.
    OrdersDatabaseWriter::Hooks backupHooks() const;
};

void TestOrdersDatabaseWriter::initTestCase()
{
    m_template = OrdersTemplate::find();
    QVERIFY2(!m_template.isEmpty(), "the built template database MyOrders0.mdb0 is missing");
}

void TestOrdersDatabaseWriter::init()
{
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

OrdersDatabaseWriter::Hooks TestOrdersDatabaseWriter::backupHooks() const
{
    const OutputTarget target = OutputTarget::fromFile(m_path);
    return {[target] { return target.backupPath(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))); },
            {},
            {}};
}

QString TestOrdersDatabaseWriter::databaseWith(const QStringList &statements) const
{
    for (const QString &statement : statements)
        OrdersTestSupport::execute(m_path, statement);
    return m_path;
}

void TestOrdersDatabaseWriter::oneExport_data()
{
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages"); // repeated messages, in order
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("error"); // part of the error; empty when the export succeeds

    QTest::newRow("two rows with one key: the second is skipped")
        << kKeyTitles << QStringList{"a|Shareit|R1|77|Tool", "b|Shareit|R1|77|Tool"}
        << QStringList{alreadyStored("Shareit-R1-77")} << kKeyFields
        << QStringList{"Shareit|R1|77|Tool|Shareit-R1-77"} << 1 << 1 << "";
    QTest::newRow("a skipped duplicate is not converted")
        << "From|Reference|OrderNumber|Quantity"
        << QStringList{"Shareit|R1|77|1", "Shareit|R1|77|no number"}
        << QStringList{alreadyStored("Shareit-R1-77")} << "Quantity, OrderID"
        << QStringList{"1|Shareit-R1-77"} << 1 << 1 << "";
    QTest::newRow("rows without a complete key are never duplicates")
        << kKeyTitles
        << QStringList{"a|Shareit|R1|5|T", "b|Shareit||5|T", "c|Shareit||5|T", "d||R1|5|T"}
        << QStringList{} << "Reference, OrderID"
        << QStringList{"R1|Shareit-R1-5", "|<null>", "|<null>", "R1|<null>"} << 4 << 0 << "";
    QTest::newRow("a grid without the OrderNumber column gives no keys")
        << "File Name|From|Reference" << QStringList{"a|Shareit|R1", "b|Shareit|R1"}
        << QStringList{} << "Vendor, OrderNumber, OrderID"
        << QStringList{"Shareit|<null>|<null>", "Shareit|<null>|<null>"} << 2 << 0 << "";
    QTest::newRow("AllSoft product that is not in the table")
        << kKeyTitles << QStringList{"a|AllSoft|R2|1|Mystery", "b|AllSoft|R2|2|Mystery"}
        << QStringList{"Unknown Program-Mystery", "Unknown Program-Mystery",
                       alreadyStored("AllSoft-R2-Unknown")}
        << "OrderNumber, OrderID" << QStringList{"1|AllSoft-R2-Unknown"} << 1 << 1 << "";
    QTest::newRow("AllSoft and SoftKey keys carry the product code")
        << kKeyTitles
        << QStringList{"a|AllSoft|R2|9|Mail Parser Pro 4", "b|SoftKey|R5|9|Quorvix Batch 2"}
        << QStringList{} << "OrderID" << QStringList{"AllSoft-R2-MPR", "SoftKey-R5-QVXB"} << 2 << 0
        << "";
    QTest::newRow("a vendor in other letter case keys by order number")
        << kKeyTitles << QStringList{"a|allsoft|R3|55|Mystery", "b|SOFTKEY|R3|56|Mystery"}
        << QStringList{} << "OrderID" << QStringList{"allsoft-R3-55", "SOFTKEY-R3-56"} << 2 << 0
        << "";
    QTest::newRow("empty SerialNumbers is stored as ---")
        << "From|SerialNumbers" << QStringList{"x|", "x|K-1", "x| "} << QStringList{}
        << "SerialNumbers" << QStringList{"---", "K-1", " "} << 3 << 0 << "";
    QTest::newRow("dates") << "OrderDate" << QStringList{"2024-03-05", "2023"} << QStringList{}
                           << "OrderDate"
                           << QStringList{"2024-03-05 00:00:00", "2023-01-01 00:00:00"} << 2 << 0
                           << "";
    QTest::newRow("numbers are stored as numbers, a leading blank accepted")
        << "OrderNumber|ProductID|Quantity" << QStringList{" 12|$10|-3"} << QStringList{}
        << "OrderNumber, typeof(OrderNumber), ProductID, Quantity"
        << QStringList{"12|integer|16|-3"} << 1 << 0 << "";
    // Rows line up by title, so a row holds empty cells under the columns of other messages,
    // and "-" where a field rule found nothing.
    QTest::newRow("empty, missing and not-found numbers and dates are stored as NULL")
        << "From|OrderDate|OrderNumber|ProductID|Quantity"
        << QStringList{"x||||", "x|-|-|-|-", "x", "x|2024-03-05|1|2|3"} << QStringList{}
        << "OrderDate, OrderNumber, ProductID, Quantity"
        << QStringList{"<null>|<null>|<null>|<null>", "<null>|<null>|<null>|<null>",
                       "<null>|<null>|<null>|<null>", "2024-03-05 00:00:00|1|2|3"}
        << 4 << 0 << "";
    QTest::newRow("\"-\" in text fields is stored as written")
        << "From|Reference|Price" << QStringList{"x|-|-"} << QStringList{}
        << "Reference, Price, OrderID" << QStringList{"-|-|<null>"} << 1 << 0 << "";
    QTest::newRow("orders whose reference was not found are no duplicates")
        << kKeyTitles << QStringList{"a|Shareit|-|7|T", "b|Shareit|-|7|T", "c|-|R1|7|T"}
        << QStringList{} << "Reference, OrderID" << QStringList{"-|<null>", "-|<null>", "R1|<null>"}
        << 3 << 0 << "";
    QTest::newRow("an order number that was not found gives no key")
        << kKeyTitles << QStringList{"a|Shareit|R1|-|T", "b|Shareit|R1|-|T"} << QStringList{}
        << "OrderNumber, OrderID" << QStringList{"<null>|<null>", "<null>|<null>"} << 2 << 0 << "";
    QTest::newRow("columns of other titles are not written")
        << "File Name|from|Notes|Reference" << QStringList{"a.eml|Shareit|note|R9"} << QStringList{}
        << "Vendor, Reference" << QStringList{"<null>|R9"} << 1 << 0 << "";
    QTest::newRow("30 February ends the run")
        << "File Name|OrderDate"
        << QStringList{"a.eml|2024-02-28", "b.eml|2024-02-30", "c.eml|2024-03-01"} << QStringList{}
        << "OrderDate" << QStringList{"2024-02-28 00:00:00"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"OrderDate\": '2024-02-30' is not a valid "
           "date";
    QTest::newRow("text in a number field ends the run")
        << "File Name|From|OrderNumber" << QStringList{"a.eml|x|1", "b.eml|x|n/a"} << QStringList{}
        << "OrderNumber" << QStringList{"1"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"OrderNumber\": 'n/a' is not a valid "
           "32-bit whole number";
    QTest::newRow("trailing blank in Quantity ends the run")
        << "File Name|Quantity" << QStringList{"a.eml|2", "b.eml|3 "} << QStringList{} << "Quantity"
        << QStringList{"2"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"Quantity\": '3 '";
    QTest::newRow("a value that looks like markup is named as written")
        << "File Name|ProductID" << QStringList{"<b>a.eml</b>|12<br>13"} << QStringList{}
        << "ProductID" << QStringList{} << 0 << 0
        << "row 1 (message file \"<b>a.eml</b>\"): column \"ProductID\": '12<br>13' is not";
    QTest::newRow("conversion error on row 3 keeps rows 1 and 2")
        << kKeyTitles + "|Quantity"
        << QStringList{"a|Shareit|R1|1|T|1", "b|Shareit|R2|2|T|2", "c|Shareit|R3|3|T|x",
                       "d|Shareit|R4|4|T|4"}
        << QStringList{} << "OrderID, Quantity" << QStringList{"Shareit-R1-1|1", "Shareit-R2-2|2"}
        << 2 << 0
        << "row 3 (message file \"c\"): column \"Quantity\": 'x' is not a valid 32-bit whole "
           "number";
}

void TestOrdersDatabaseWriter::oneExport()
{
    QFETCH(QString, titles);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(QString, fields);
    QFETCH(QStringList, records);
    QFETCH(int, added);
    QFETCH(int, skipped);
    QFETCH(QString, error);

    ScriptedPrompter prompter;
    prompter.expectQuestion(true, createQuestion(m_path));
    for (const QString &message : messages)
        prompter.expectRepeatedMessage(false, message);
    const auto result = writer(prompter).write(m_path, *grid(titles, rows));

    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.texts(ScriptedPrompter::Kind::RepeatedMessage), messages);
    QCOMPARE(result.status, error.isEmpty() ? Status::Written : Status::Failed);
    QCOMPARE(result.records.added, added);
    QCOMPARE(result.records.skipped, skipped);
    if (!error.isEmpty()) {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QVERIFY2(result.error.contains(m_path), qPrintable(result.error));
    }
    QCOMPARE(stored(m_path, fields), records);
}

void TestOrdersDatabaseWriter::answerNoWritesNothing()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(false, createQuestion(m_path));
    const auto result = writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Declined);
    QCOMPARE(prompter.prompts().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestOrdersDatabaseWriter::newDatabaseIsACopyOfTheTemplate()
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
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
    const auto result = writer(prompter, m_dir->filePath(OrdersTemplate::fileName()))
                            .write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QCOMPARE(result.status, Status::Failed);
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
    QCOMPARE(OrdersDatabaseFile::createFromTemplate(m_template, m_path), QString());
    QCOMPARE(contentOf(m_path), QByteArray("made by another program"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Orders.mdb"});
}

void TestOrdersDatabaseWriter::folderThatCannotHoldTheDatabase()
{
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
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit||2|T", "c|PayPro|R3|3|T"});
    ScriptedPrompter first;
    first.expectQuestion(true);
    QCOMPARE(writer(first).write(m_path, *rows).records.added, 3);
    const QByteArray before = contentOf(m_path);

    ScriptedPrompter second;
    second.expectRepeatedMessage(false, alreadyStored("Shareit-R1-1"));
    second.expectRepeatedMessage(false, alreadyStored("PayPro-R3-3"));
    const auto result = writer(second).write(m_path, *rows, backupHooks());
    QVERIFY(second.allAnswered());
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, 1);
    QCOMPARE(result.records.skipped, 2);
    QCOMPARE(stored(m_path, QStringLiteral("OrderNumber, OrderID")),
             QStringList({"1|Shareit-R1-1", "2|<null>", "3|PayPro-R3-3", "2|<null>"}));
    const QString backup = m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.mdb"));
    QCOMPARE(contentOf(backup), before);
}

void TestOrdersDatabaseWriter::repeatedMessagesCanBeSilencedByKind()
{
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit|R1|1|T", "c|AllSoft|R|1|X",
                                        "d|Shareit|R1|1|T", "e|AllSoft|R|1|X", "f|Shareit|R1|1|T"});
    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    prompter.expectRepeatedMessage(true, alreadyStored("Shareit-R1-1")); // no more of these
    prompter.expectRepeatedMessage(false, QStringLiteral("Unknown Program-X"));
    prompter.expectRepeatedMessage(false, QStringLiteral("Unknown Program-X"));
    const auto result = writer(prompter).write(m_path, *rows);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, 2);
    QCOMPARE(result.records.skipped, 4);
}

void TestOrdersDatabaseWriter::progressReportsAddedRows()
{
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit|R1|1|T", "c|Shareit|R2|2|T",
                                        "d|Shareit|R3|3|T"});
    ScriptedPrompter prompter;
    prompter.expectQuestion(true).expectRepeatedMessage(false);
    QList<int> added;
    writer(prompter).write(m_path, *rows, {{}, [&added](int row) { added << row; }, {}});
    QCOMPARE(added, QList<int>({0, 2, 3}));
}

void TestOrdersDatabaseWriter::fileThatIsNoDatabase()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray text("This is a plain text file, no database.\n");
    file.write(text);
    file.close();

    ScriptedPrompter prompter;
    const auto result =
        writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}), backupHooks());
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.contains(m_path) &&
                 result.error.contains(QLatin1String("not a database")),
             qPrintable(result.error));
    QCOMPARE(contentOf(m_path), text);
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.mdb"))),
             text);
}

void TestOrdersDatabaseWriter::databaseWithoutTheTable()
{
    databaseWith({QStringLiteral("CREATE TABLE Other (OrderID TEXT)")});
    ScriptedPrompter prompter;
    const auto result = writer(prompter).write(m_path, *grid(kKeyTitles, {"a|Shareit|R1|1|T"}));
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.endsWith(QLatin1String("\": the database has no table MyOrders1")),
             qPrintable(result.error));
}

void TestOrdersDatabaseWriter::tableWithoutAMappedField()
{
    databaseWith({QStringLiteral("CREATE TABLE MyOrders1 (Vendor TEXT, Reference TEXT, "
                                 "OrderNumber INTEGER, OrderID TEXT UNIQUE)")});
    ScriptedPrompter prompter;
    const auto withQuantity =
        grid(QStringLiteral("From|Reference|OrderNumber|Quantity"), {"Shareit|R1|1|5"});
    const auto result = writer(prompter).write(m_path, *withQuantity);
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.endsWith(QLatin1String("the table MyOrders1 has no field Quantity")),
             qPrintable(result.error));
    QCOMPARE(stored(m_path, QStringLiteral("OrderID")), QStringList());

    // A grid that does not fill the missing field is written.
    const auto without = grid(QStringLiteral("From|Reference|OrderNumber"), {"Shareit|R1|1"});
    QCOMPARE(writer(prompter).write(m_path, *without).records.added, 1);
}

void TestOrdersDatabaseWriter::tableWithoutAUniqueOrderIdIndex()
{
    databaseWith({QStringLiteral("CREATE TABLE MyOrders1 (Vendor TEXT, OrderID TEXT)"),
                  QStringLiteral("CREATE INDEX ByOrder ON MyOrders1 (OrderID)")});
    ScriptedPrompter prompter;
    const auto result = writer(prompter).write(m_path, *grid(QStringLiteral("From"), {"x"}));
    QCOMPARE(result.status, Status::Failed);
    QVERIFY2(result.error.endsWith(QLatin1String("has no unique index on OrderID")),
             qPrintable(result.error));
}

void TestOrdersDatabaseWriter::awkwardValuesAreStoredAsGiven()
{
    const QStringList values{QStringLiteral("O'Brien"),
                             QStringLiteral("100% off_"),
                             QString(),
                             QStringLiteral("Ärger Straße, Москва, 東京 🎉"),
                             QStringLiteral("'); DROP TABLE MyOrders1; --"),
                             QStringLiteral("a \"quoted\" ?1 :name @x $y"),
                             QStringLiteral("line one\r\nline two")};
    auto rows = grid(QStringLiteral("From|Reference|OrderNumber|Street"), {});
    for (const QString &value : values)
        rows->appendRow({QStringLiteral("Vendor ") + value, value, QStringLiteral("1"), value});

    ScriptedPrompter prompter;
    prompter.expectQuestion(true);
    const auto result = writer(prompter).write(m_path, *rows);
    QCOMPARE(result.status, Status::Written);
    QCOMPARE(result.records.added, values.size());

    QStringList expected;
    for (const QString &value : values) {
        const QString key =
            value.isEmpty() ? QStringLiteral("<null>") : "Vendor " + value + "-" + value + "-1";
        expected << value + "|text|" + key;
    }
    QCOMPARE(stored(m_path, QStringLiteral("Street, typeof(Street), OrderID")), expected);
}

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
    const QString path = m_dir->path() + QLatin1Char('/') + name;
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T"});
    ScriptedPrompter prompter;
    prompter.expectQuestion(true, createQuestion(path));
    QCOMPARE(writer(prompter).write(path, *rows).status, Status::Written);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{name});
    QCOMPARE(stored(path, QStringLiteral("OrderID")), QStringList{"Shareit-R1-1"});

    // The second run finds that very file.
    prompter.expectRepeatedMessage(false, alreadyStored("Shareit-R1-1"));
    QCOMPARE(writer(prompter).write(path, *rows).records.skipped, 1);
}

QTEST_GUILESS_MAIN(TestOrdersDatabaseWriter)
#include "tst_ordersdatabasewriter.moc"
