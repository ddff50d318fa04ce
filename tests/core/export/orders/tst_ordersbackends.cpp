// The rules of the orders database, run against every back end: "tst_ordersbackends sqlite" and
// "tst_ordersbackends postgresql" run the same cases.

#include "common/Prompter.h"
#include "export/orders/OrdersExportOptions.h"
#include "OrdersTestBackEnd.h"
#include "OrdersTestSupport.h"
#include "ScriptedPrompter.h"

#include <algorithm>
#include <QTest>

using OrdersTestSupport::grid;

namespace {

// Titles of the grids below. The row "a|Shareit|R1|77|Tool" puts Shareit under From, R1 under
// Reference and 77 under OrderNumber, which gives the order key Shareit-R1-77.
const QString kKeyTitles = QStringLiteral("File Name|From|Reference|OrderNumber|ProductName");
// The database fields that those titles fill, From being stored as Vendor, and the OrderID that
// the writer derives. Names are parted by a comma and one blank, as quotedFields() needs.
const QString kKeyFields = QStringLiteral("Vendor, Reference, OrderNumber, ProductName, OrderID");

// The key is the complete OrderID, such as Shareit-R1-77. A row judged by its order key is
// reported with this text even when its message is known too.
QString alreadyStored(const QString &key)
{
    return QStringLiteral("Order ") + key + QStringLiteral(" is already in the database !");
}

// The text for a row that has no order key and is known by its message alone. The name is the
// row's value under File Name, so a row made from a mailbox gives "Inbox#4".
QString messageStored(const QString &file)
{
    return QStringLiteral("The message \"") + file +
           QStringLiteral("\" is already in the database !");
}

// A table made before messages were recorded: the key fields of the grids below and OrderID
// with its unique index, no MessageKey.
const QString kOlderTable = QStringLiteral(
    "CREATE TABLE \"MyOrders1\" (\"Vendor\" text, \"Reference\" text, \"OrderNumber\" integer, "
    "\"ProductName\" text, \"OrderID\" text);"
    "CREATE UNIQUE INDEX \"MyOrders1_OrderID\" ON \"MyOrders1\" (\"OrderID\")");
// Only a part of the question: the full text also names the database, which the upgrade case
// checks.
const QString kUpgradeQuestion = QStringLiteral("does not yet record the message of each order");
// The SHA-256 that a message without Message-ID gets as its key.
const QString kDigest =
    QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

// "Vendor, OrderID" as the SQL list "\"Vendor\", \"OrderID\"".
QString quotedFields(const QString &fields)
{
    // The quotes keep the capitals: PostgreSQL folds unquoted names to lower case and would look
    // for vendor instead of Vendor. A list parted by a bare comma would stay in one piece and
    // become a single wrong name.
    QStringList names = fields.split(QStringLiteral(", "));
    for (QString &name : names)
        name = QLatin1Char('"') + name + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

// A prompter that, at each repeated message, reads how many records another connection sees.
class PeekingPrompter : public Prompter {
public:
    // The function is called from inside showRepeatedMessage(), so whatever it captures must live
    // until the export returns.
    explicit PeekingPrompter(std::function<int()> peek) : m_peek(std::move(peek)) {}
    // One count per repeated message, in the order in which the messages came.
    QList<int> seen;

    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &, const QString &, Tone) override { return false; }
    // Returning false leaves messages of this kind switched on, so later ones arrive here as well
    // and add their own counts.
    bool showRepeatedMessage(const QString &) override
    {
        seen << m_peek();
        return false;
    }
    QStringList chooseOpenFiles(const OpenFilesRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<FolderPick> pickFolder(FolderPicker, const FolderPick &) override { return {}; }

private:
    std::function<int()> m_peek;
};

} // namespace

// Qt Test calls initTestCase() once, then init() before each test function and before each row of
// its data, so every case starts on a new database with default options. A case exports a grid
// through the back end, checks the outcome and what the prompter was shown, then reads the table
// back. What differs between back ends is asked of the back end itself, so the expectations are
// written once.
class TestOrdersBackEnds : public QObject {
    Q_OBJECT

public:
    explicit TestOrdersBackEnds(OrdersTestBackEnd &backEnd) : m_backEnd(backEnd) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void oneExport_data();
    void oneExport();
    void sameExportTwiceAddsOnlyKeylessRows();
    void exportTwice_data();
    void exportTwice();
    void orderFoundLaterIsJudgedByItsOrderKey();
    void olderDatabaseIsUpgradedWithConsent();
    void olderDatabaseWithoutUpgrade_data();
    void olderDatabaseWithoutUpgrade();
    void repeatedMessagesCanBeSilencedByKind();
    void messagesAreShownAfterTheCommit();
    void progressReportsAddedRows();
    void databaseWithoutTheTable();
    void tableWithoutAMappedField();
    void tableWithoutAUniqueOrderIdIndex();
    void awkwardValuesAreStoredAsGiven();

private:
    // The expected records in the order that the back end gives them.
    QStringList inStoredOrder(QStringList records) const;

    // Not owned: main() keeps the back end alive for as long as the suite runs.
    OrdersTestBackEnd &m_backEnd;
};

// A failure here makes Qt Test skip all the test functions, so a missing back end is reported once
// with its cause and not once per case.
void TestOrdersBackEnds::initTestCase()
{
    const QString cause = m_backEnd.setUp();
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
}

void TestOrdersBackEnds::init()
{
    // The one back end object serves the whole run. Without this reset, a case that turns
    // storeMessageOnce off or sets upgrade to Refuse would change the cases after it.
    m_backEnd.options = {};
    const QString cause = m_backEnd.freshDatabase(true);
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
}

// Expected records are written in grid order. For a back end that does not keep that order they
// are sorted by QString comparison, so its stored() has to return records in the same sorted order
// for the comparison to hold.
QStringList TestOrdersBackEnds::inStoredOrder(QStringList records) const
{
    if (!m_backEnd.keepsGridOrder())
        std::sort(records.begin(), records.end());
    return records;
}

// Each row is one export into an empty table. The counts need not add up to the number of grid
// rows, because an error ends the run: with the bad date in row 2 of 3, added is 1 and skipped is
// 0.
void TestOrdersBackEnds::oneExport_data()
{
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages"); // repeated messages, in order
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("error"); // part of the error; empty when the export succeeds

    // The rows differ only in File Name, which is no part of the key. The second therefore meets
    // Shareit-R1-77, written by the first, and leaves no record.
    QTest::newRow("two rows with one key: the second is skipped")
        << kKeyTitles << QStringList{"a|Shareit|R1|77|Tool", "b|Shareit|R1|77|Tool"}
        << QStringList{alreadyStored("Shareit-R1-77")} << kKeyFields
        << QStringList{"Shareit|R1|77|Tool|Shareit-R1-77"} << 1 << 1 << "";
    // The duplicate check has to come before the conversion: "no number" under Quantity would
    // otherwise end the run with an error instead of counting as one skipped row.
    QTest::newRow("a skipped duplicate is not converted")
        << "From|Reference|OrderNumber|Quantity"
        << QStringList{"Shareit|R1|77|1", "Shareit|R1|77|no number"}
        << QStringList{alreadyStored("Shareit-R1-77")} << "Quantity, OrderID"
        << QStringList{"1|Shareit-R1-77"} << 1 << 1 << "";
    // A key needs vendor, reference and order number. Rows b and c lack the reference and d the
    // vendor, so their OrderID is NULL, and a unique index accepts many NULLs. The empty Reference
    // itself is stored as empty text, not as NULL.
    QTest::newRow("rows without a complete key are never duplicates")
        << kKeyTitles
        << QStringList{"a|Shareit|R1|5|T", "b|Shareit||5|T", "c|Shareit||5|T", "d||R1|5|T"}
        << QStringList{} << "Reference, OrderID"
        << QStringList{"R1|Shareit-R1-5", "|<null>", "|<null>", "R1|<null>"} << 4 << 0 << "";
    // Both rows agree in vendor and reference, yet both are stored: a column missing from the grid
    // counts like a missing value, and OrderNumber is NULL as well.
    QTest::newRow("a grid without the OrderNumber column gives no keys")
        << "File Name|From|Reference" << QStringList{"a|Shareit|R1", "b|Shareit|R1"}
        << QStringList{} << "Vendor, OrderNumber, OrderID"
        << QStringList{"Shareit|<null>|<null>", "Shareit|<null>|<null>"} << 2 << 0 << "";
    // AllSoft keys end in the product code, and a product without one gets Unknown. Orders 1 and 2
    // thus share the key AllSoft-R2-Unknown. Each row first reports its unknown product, then the
    // second is reported as a duplicate, which makes three messages for one record.
    QTest::newRow("AllSoft product that is not in the table")
        << kKeyTitles << QStringList{"a|AllSoft|R2|1|Mystery", "b|AllSoft|R2|2|Mystery"}
        << QStringList{"Unknown Program-Mystery", "Unknown Program-Mystery",
                       alreadyStored("AllSoft-R2-Unknown")}
        << "OrderNumber, OrderID" << QStringList{"1|AllSoft-R2-Unknown"} << 1 << 1 << "";
    // The order number 9 does not appear in these keys: the code found for the product name takes
    // its place, as in AllSoft-R2-MPR.
    QTest::newRow("AllSoft and SoftKey keys carry the product code")
        << kKeyTitles
        << QStringList{"a|AllSoft|R2|9|Mail Parser Pro 4", "b|SoftKey|R5|9|Quorvix Batch 2"}
        << QStringList{} << "OrderID" << QStringList{"AllSoft-R2-MPR", "SoftKey-R5-QVXB"} << 2 << 0
        << "";
    // The vendor comparison minds letter case. "allsoft" is treated as an ordinary vendor, so the
    // key ends in 55, keeps the spelling given, and the unlisted product Mystery raises no
    // message.
    QTest::newRow("a vendor in other letter case keys by order number")
        << kKeyTitles << QStringList{"a|allsoft|R3|55|Mystery", "b|SOFTKEY|R3|56|Mystery"}
        << QStringList{} << "OrderID" << QStringList{"allsoft-R3-55", "SOFTKEY-R3-56"} << 2 << 0
        << "";
    // Only a truly empty value is replaced. The single blank in the third row is stored as it is.
    QTest::newRow("empty SerialNumbers is stored as ---")
        << "From|SerialNumbers" << QStringList{"x|", "x|K-1", "x| "} << QStringList{}
        << "SerialNumbers" << QStringList{"---", "K-1", " "} << 3 << 0 << "";
    // A year alone stands for its first day, so "2023" becomes 1 January, and a date without a
    // time is stored with midnight.
    QTest::newRow("dates") << "OrderDate" << QStringList{"2024-03-05", "2023"} << QStringList{}
                           << "OrderDate"
                           << QStringList{"2024-03-05 00:00:00", "2023-01-01 00:00:00"} << 2 << 0
                           << "";
    // The "$" marks a hexadecimal number, so "$10" is stored as 1 * 16 + 0 = 16. Negative numbers
    // are accepted too.
    QTest::newRow("numbers, a leading blank accepted")
        << "OrderNumber|ProductID|Quantity" << QStringList{" 12|$10|-3"} << QStringList{}
        << "OrderNumber, ProductID, Quantity" << QStringList{"12|16|-3"} << 1 << 0 << "";
    // Rows line up by title, so a row holds empty cells under the columns of other messages,
    // and "-" where a field rule found nothing.
    QTest::newRow("empty, missing and not-found numbers and dates are stored as NULL")
        << "From|OrderDate|OrderNumber|ProductID|Quantity"
        << QStringList{"x||||", "x|-|-|-|-", "x", "x|2024-03-05|1|2|3"} << QStringList{}
        << "OrderDate, OrderNumber, ProductID, Quantity"
        << QStringList{"<null>|<null>|<null>|<null>", "<null>|<null>|<null>|<null>",
                       "<null>|<null>|<null>|<null>", "2024-03-05 00:00:00|1|2|3"}
        << 4 << 0 << "";
    // Only number and date fields turn "-" into NULL. OrderID is NULL here in any case, since the
    // grid has no order number.
    QTest::newRow("\"-\" in text fields is stored as written")
        << "From|Reference|Price" << QStringList{"x|-|-"} << QStringList{}
        << "Reference, Price, OrderID" << QStringList{"-|-|<null>"} << 1 << 0 << "";
    // Rows a and b would share a key if "-" counted as a reference, and the second order would be
    // lost. In row c the vendor is the part that was not found, with the same effect.
    QTest::newRow("orders whose reference was not found are no duplicates")
        << kKeyTitles << QStringList{"a|Shareit|-|7|T", "b|Shareit|-|7|T", "c|-|R1|7|T"}
        << QStringList{} << "Reference, OrderID" << QStringList{"-|<null>", "-|<null>", "R1|<null>"}
        << 3 << 0 << "";
    // The "-" turns into NULL in the number field and also leaves the key incomplete, so the
    // second row is not taken for a repeat of the first.
    QTest::newRow("an order number that was not found gives no key")
        << kKeyTitles << QStringList{"a|Shareit|R1|-|T", "b|Shareit|R1|-|T"} << QStringList{}
        << "OrderNumber, OrderID" << QStringList{"<null>|<null>", "<null>|<null>"} << 2 << 0 << "";
    // Titles are matched with their letter case: "from" is not From, so Vendor stays NULL although
    // the row names Shareit. Notes belongs to no field and is passed over without an error.
    QTest::newRow("columns of other titles are not written")
        << "File Name|from|Notes|Reference" << QStringList{"a.eml|Shareit|note|R9"} << QStringList{}
        << "Vendor, Reference" << QStringList{"<null>|R9"} << 1 << 0 << "";
    // The rows before the bad one stay in the table and the valid third row is not written. The
    // error counts rows from 1 and names the message file, so the mail can be found.
    QTest::newRow("30 February ends the run")
        << "File Name|OrderDate"
        << QStringList{"a.eml|2024-02-28", "b.eml|2024-02-30", "c.eml|2024-03-01"} << QStringList{}
        << "OrderDate" << QStringList{"2024-02-28 00:00:00"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"OrderDate\": '2024-02-30' is not a valid "
           "date";
    // Only an empty value or "-" means that there is no number. Other text such as "n/a" is an
    // error and is not stored as NULL.
    QTest::newRow("text in a number field ends the run")
        << "File Name|From|OrderNumber" << QStringList{"a.eml|x|1", "b.eml|x|n/a"} << QStringList{}
        << "OrderNumber" << QStringList{"1"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"OrderNumber\": 'n/a' is not a valid "
           "32-bit whole number";
    // A blank is accepted before a number, as in " 12" above, but not after it: "3 " ends the run
    // at row 2.
    QTest::newRow("trailing blank in Quantity ends the run")
        << "File Name|Quantity" << QStringList{"a.eml|2", "b.eml|3 "} << QStringList{} << "Quantity"
        << QStringList{"2"} << 1 << 0
        << "row 2 (message file \"b.eml\"): column \"Quantity\": '3 '";
    // The file name and the value must reach the error text unescaped. As the first row already
    // fails, the table stays empty.
    QTest::newRow("a value that looks like markup is named as written")
        << "File Name|ProductID" << QStringList{"<b>a.eml</b>|12<br>13"} << QStringList{}
        << "ProductID" << QStringList{} << 0 << 0
        << "row 1 (message file \"<b>a.eml</b>\"): column \"ProductID\": '12<br>13' is not";
    // Row 4 would convert without trouble but is not reached, so only the two orders before the
    // error are stored.
    QTest::newRow("conversion error on row 3 keeps rows 1 and 2")
        << kKeyTitles + "|Quantity"
        << QStringList{"a|Shareit|R1|1|T|1", "b|Shareit|R2|2|T|2", "c|Shareit|R3|3|T|x",
                       "d|Shareit|R4|4|T|4"}
        << QStringList{} << "OrderID, Quantity" << QStringList{"Shareit-R1-1|1", "Shareit-R2-2|2"}
        << 2 << 0
        << "row 3 (message file \"c\"): column \"Quantity\": 'x' is not a valid 32-bit whole "
           "number";
    // Messages collected before the failure must not be lost: the user still hears of the
    // duplicate in row 2, although the run ends with an error at row 3.
    QTest::newRow("duplicate before a conversion error is reported with the rows kept")
        << kKeyTitles + "|Quantity"
        << QStringList{"a|Shareit|R1|1|T|1", "b|Shareit|R1|1|T|1", "c|Shareit|R3|3|T|x"}
        << QStringList{alreadyStored("Shareit-R1-1")} << "OrderID" << QStringList{"Shareit-R1-1"}
        << 1 << 1 << "row 3 (message file \"c\"): column \"Quantity\": 'x'";
}

// Takes one data row through a single export, then compares messages, counts, error and stored
// records.
void TestOrdersBackEnds::oneExport()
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
    // The answer false keeps later messages of the same kind coming, so each expected text has to
    // be shown on its own.
    for (const QString &message : messages)
        prompter.expectRepeatedMessage(false, message);
    const auto result = m_backEnd.write(*grid(titles, rows), prompter);

    QVERIFY(prompter.allAnswered());
    // Comparing the whole list also catches a message too many or one out of order.
    QCOMPARE(prompter.texts(ScriptedPrompter::Kind::RepeatedMessage), messages);
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.records.added, added);
    QCOMPARE(result.records.skipped, skipped);
    if (!error.isEmpty()) {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // An error has to name the database as well as the cause.
        QVERIFY2(result.error.contains(m_backEnd.databaseName()), qPrintable(result.error));
    }
    // The table is read after failed exports too, which proves that the rows before the bad one
    // were really committed and not just counted.
    QCOMPARE(m_backEnd.stored(quotedFields(fields)), inStoredOrder(records));
}

// The grid carries no message keys, so nothing identifies row b, which has no reference. It is
// stored by both exports, while the other two are recognised by their order keys: 3 + 1 = 4
// records.
void TestOrdersBackEnds::sameExportTwiceAddsOnlyKeylessRows()
{
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit||2|T", "c|PayPro|R3|3|T"});
    ScriptedPrompter first;
    QCOMPARE(m_backEnd.write(*rows, first).records.added, 3);

    ScriptedPrompter second;
    second.expectRepeatedMessage(false, alreadyStored("Shareit-R1-1"));
    second.expectRepeatedMessage(false, alreadyStored("PayPro-R3-3"));
    const auto result = m_backEnd.write(*rows, second);
    QVERIFY(second.allAnswered());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.records.added, 1);
    QCOMPARE(result.records.skipped, 2);
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("OrderNumber, OrderID"))),
             inStoredOrder({"1|Shareit-R1-1", "2|<null>", "3|PayPro-R3-3", "2|<null>"}));
}

// Each row is exported twice into one database, with the messages and the added count given
// separately for both runs.
void TestOrdersBackEnds::exportTwice_data()
{
    QTest::addColumn<QStringList>("rows"); // under kKeyTitles
    QTest::addColumn<QStringList>("messageKeys");
    QTest::addColumn<bool>("once"); // "Store each message once"
    QTest::addColumn<QStringList>("firstMessages");
    QTest::addColumn<int>("firstAdded");
    QTest::addColumn<QStringList>("secondMessages");
    QTest::addColumn<int>("secondAdded");
    QTest::addColumn<QStringList>("records"); // OrderID|MessageKey after both exports

    // The empty Reference leaves both rows without an order key, so the message key alone decides.
    // The second export finds both and adds nothing.
    QTest::newRow("shop mails without order keys are stored once")
        << QStringList{"a.eml|shop@example.test||1|T", "b.eml|shop@example.test||2|T"}
        << QStringList{"a1@shop.example", "b2@shop.example"} << true << QStringList{} << 2
        << QStringList{messageStored("a.eml"), messageStored("b.eml")} << 0
        << QStringList{"<null>|a1@shop.example", "<null>|b2@shop.example"};
    // The digest takes the place of the Message-ID in the same field and is compared in the same
    // way.
    QTest::newRow("a mail without Message-ID is stored once by its digest")
        << QStringList{"c.eml|shop@example.test||3|T"} << QStringList{kDigest} << true
        << QStringList{} << 1 << QStringList{messageStored("c.eml")} << 0
        << QStringList{"<null>|" + kDigest};
    // These rows have both keys. The messages name the order and not the file, which shows that
    // the order key is the one that judges them.
    QTest::newRow("reseller orders are judged by their order key as before")
        << QStringList{"s.eml|Shareit|R1|77|Tool", "t.eml|Shareit|R1|78|Tool"}
        << QStringList{"s@shareit.example", "t@shareit.example"} << true << QStringList{} << 2
        << QStringList{alreadyStored("Shareit-R1-77"), alreadyStored("Shareit-R1-78")} << 0
        << QStringList{"Shareit-R1-77|s@shareit.example", "Shareit-R1-78|t@shareit.example"};
    // A shared Message-ID must not swallow the second order. It is stored because its order key is
    // new, but with a NULL MessageKey, as the first record already holds that message.
    QTest::newRow("orders in messages of one Message-ID are told apart by their order keys")
        << QStringList{"s.eml|Shareit|R1|77|Tool", "t.eml|Shareit|R1|78|Tool"}
        << QStringList{"same@shareit.example", "same@shareit.example"} << true << QStringList{} << 2
        << QStringList{alreadyStored("Shareit-R1-77"), alreadyStored("Shareit-R1-78")} << 0
        << QStringList{"Shareit-R1-77|same@shareit.example", "Shareit-R1-78|<null>"};
    // The check also covers rows of the running export: "Inbox#4" repeats the message of "a.eml"
    // and is skipped in the first run already. In the second run both rows are known.
    QTest::newRow("rows of one message made twice in one export are stored once")
        << QStringList{"a.eml|shop@example.test||1|T", "Inbox#4|shop@example.test||1|T"}
        << QStringList{"a1@shop.example", "a1@shop.example"} << true
        << QStringList{messageStored("Inbox#4")} << 1
        << QStringList{messageStored("a.eml"), messageStored("Inbox#4")} << 0
        << QStringList{"<null>|a1@shop.example"};
    // With the option off no MessageKey is written, not even for the keyed order. The second run
    // appends the keyless row again and skips only Shareit-R1-77, leaving three records.
    QTest::newRow("option off: rows without an order key are appended as before")
        << QStringList{"a.eml|shop@example.test||1|T", "s.eml|Shareit|R1|77|Tool"}
        << QStringList{"a1@shop.example", "s@shareit.example"} << false << QStringList{} << 2
        << QStringList{alreadyStored("Shareit-R1-77")} << 1
        << QStringList{"<null>|<null>", "Shareit-R1-77|<null>", "<null>|<null>"};
}

// Exporting the same mail twice leaves the database as the first export left it.
void TestOrdersBackEnds::exportTwice()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messageKeys);
    QFETCH(bool, once);
    QFETCH(QStringList, firstMessages);
    QFETCH(int, firstAdded);
    QFETCH(QStringList, secondMessages);
    QFETCH(int, secondAdded);
    QFETCH(QStringList, records);

    // Must be set before the first write, which hands the options to the writer. init() restores
    // the default for the next data row.
    m_backEnd.options.storeMessageOnce = once;
    const auto rowsGrid = grid(kKeyTitles, rows, messageKeys);
    // Both runs use the same grid and the same checks; only the expected messages and the added
    // count change.
    for (const auto &[messages, added] :
         {std::pair{firstMessages, firstAdded}, std::pair{secondMessages, secondAdded}}) {
        ScriptedPrompter prompter;
        for (const QString &message : messages)
            prompter.expectRepeatedMessage(false, message);
        const auto result = m_backEnd.write(*rowsGrid, prompter);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(prompter.allAnswered());
        QCOMPARE(prompter.texts(ScriptedPrompter::Kind::RepeatedMessage), messages);
        QCOMPARE(result.records.added, added);
        // No case here ends in an error, so a row is either added or skipped. For the repeated
        // message in one export that is 2 - 1 = 1 skipped.
        QCOMPARE(result.records.skipped, rows.size() - added);
    }
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("OrderID, MessageKey"))),
             inStoredOrder(records));
}

// A message stored without an order key (its reference was not found then) gives an order when
// a later export finds the key: the order key judges it, as it judges every order, and its
// message, recorded already, is not recorded again. The export after that stores nothing.
void TestOrdersBackEnds::orderFoundLaterIsJudgedByItsOrderKey()
{
    // The "-" means that no reference was found, so this export records the message s@shareit with
    // a NULL OrderID.
    ScriptedPrompter first;
    QCOMPARE(m_backEnd.write(*grid(kKeyTitles, {"s.eml|Shareit|-|77|Tool"}, {"s@shareit"}), first)
                 .records.added,
             1);
    // The same message, now with its reference. Judged by its message it would be skipped and the
    // order lost; judged by its order key Shareit-R1-77 it is new.
    const auto found = grid(kKeyTitles, {"s.eml|Shareit|R1|77|Tool"}, {"s@shareit"});
    ScriptedPrompter second;
    const auto result = m_backEnd.write(*found, second);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.records.added, 1);
    ScriptedPrompter third;
    third.expectRepeatedMessage(false, alreadyStored("Shareit-R1-77"));
    QCOMPARE(m_backEnd.write(*found, third).records.skipped, 1);
    QVERIFY(third.allAnswered());
    // The earlier record is neither replaced nor completed. It keeps the message key, and the new
    // order beside it has NULL there, so the message is recorded once.
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("Reference, OrderID, MessageKey"))),
             inStoredOrder({"-|<null>|s@shareit", "R1|Shareit-R1-77|<null>"}));
}

void TestOrdersBackEnds::olderDatabaseIsUpgradedWithConsent()
{
    // Replaces the database made by init(), which has the table already, with an empty one in
    // which the older table can be created.
    QVERIFY(m_backEnd.freshDatabase(false).isEmpty());
    QCOMPARE(m_backEnd.execute(kOlderTable), QString());
    ScriptedPrompter first;
    first.expectQuestion(true, kUpgradeQuestion);
    const auto rows = grid(kKeyTitles, {"a.eml|shop@example.test||1|T", "s.eml|Shareit|R1|7|T"},
                           {"a1@shop.example", "s@shareit.example"});
    const auto result = m_backEnd.write(*rows, first);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(first.allAnswered());
    QVERIFY(first.texts(ScriptedPrompter::Kind::Question)
                .constFirst()
                .contains(m_backEnd.databaseName()));
    // Consent has to change the table itself: the added field is what lets the next export
    // recognise the mail without an order key.
    QVERIFY(m_backEnd.fields().contains(QStringLiteral("MessageKey")));
    QCOMPARE(result.records.added, 2);

    // Upgraded once: the next export asks nothing and stores nothing again.
    ScriptedPrompter second;
    // One answer is scripted although two rows are repeated, one by its message and one by its
    // order key. The answer true silences both, as they count as one kind.
    second.expectRepeatedMessage(true);
    const auto again = m_backEnd.write(*rows, second);
    QVERIFY2(again.ok, qPrintable(again.error));
    QVERIFY(second.allAnswered());
    QCOMPARE(again.records.skipped, 2);
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("OrderID, MessageKey"))),
             inStoredOrder({"<null>|a1@shop.example", "Shareit-R1-7|s@shareit.example"}));
}

// Three ways in which the older table stays as it is. Only the first asks the user, and only the
// last writes the row.
void TestOrdersBackEnds::olderDatabaseWithoutUpgrade_data()
{
    using Upgrade = OrdersExportOptions::Upgrade;
    QTest::addColumn<bool>("once");
    QTest::addColumn<int>("upgrade"); // OrdersExportOptions::Upgrade
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("error"); // part of it; empty: none
    QTest::addColumn<int>("added");
    // Declining is no failure to report: the error stays empty although the export is not ok and
    // nothing is added.
    QTest::newRow("the user declines") << true << int(Upgrade::Ask) << true << "" << 0;
    // Refuse must not ask, since a command line run may have nobody to answer. The error carries
    // the refusal hint in parentheses instead.
    QTest::newRow("the command line refuses without --upgrade")
        << true << int(Upgrade::Refuse) << false
        << "has no field MessageKey yet, which records the message of each order; nothing was "
           "changed (use --upgrade)"
        << 0;
    // Without message recording the missing field is not needed, so no question comes up and the
    // row is appended to the older table.
    QTest::newRow("option off: written as it is") << false << int(Upgrade::Ask) << false << "" << 1;
}

void TestOrdersBackEnds::olderDatabaseWithoutUpgrade()
{
    QFETCH(bool, once);
    QFETCH(int, upgrade);
    QFETCH(bool, asked);
    QFETCH(QString, error);
    QFETCH(int, added);

    QVERIFY(m_backEnd.freshDatabase(false).isEmpty());
    QCOMPARE(m_backEnd.execute(kOlderTable), QString());
    m_backEnd.options.storeMessageOnce = once;
    m_backEnd.options.upgrade = static_cast<OrdersExportOptions::Upgrade>(upgrade);
    // Set for all three data rows, but expected only in the text of the refusal.
    m_backEnd.options.refusalHint = QStringLiteral("use --upgrade");
    ScriptedPrompter prompter;
    if (asked)
        prompter.expectQuestion(false, kUpgradeQuestion);
    const auto result = m_backEnd.write(
        *grid(kKeyTitles, {"a.eml|shop@example.test||1|T"}, {"a1@shop.example"}), prompter);
    QVERIFY(prompter.allAnswered());
    // The grid has a single row, so the export is ok exactly when that row was added. Both the
    // declined and the refused upgrade give false.
    QCOMPARE(result.ok, added > 0);
    if (error.isEmpty())
        QCOMPARE(result.error, QString());
    else
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QCOMPARE(result.records.added, added);
    // None of the three ways may alter the table, not even the one that writes to it.
    QVERIFY(!m_backEnd.fields().contains(QStringLiteral("MessageKey")));
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("OrderID"))).size(), added);
}

// Rows a and c are added; b, d, e and f repeat their keys and make the 4 skipped. The answer true
// at row b silences the duplicates after it, including that of e, but not the unknown product,
// which is reported for c and again for e.
void TestOrdersBackEnds::repeatedMessagesCanBeSilencedByKind()
{
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit|R1|1|T", "c|AllSoft|R|1|X",
                                        "d|Shareit|R1|1|T", "e|AllSoft|R|1|X", "f|Shareit|R1|1|T"});
    ScriptedPrompter prompter;
    prompter.expectRepeatedMessage(true, alreadyStored("Shareit-R1-1")); // no more of these
    prompter.expectRepeatedMessage(false, QStringLiteral("Unknown Program-X"));
    prompter.expectRepeatedMessage(false, QStringLiteral("Unknown Program-X"));
    const auto result = m_backEnd.write(*rows, prompter);
    QVERIFY(prompter.allAnswered());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.records.added, 2);
    QCOMPARE(result.records.skipped, 4);
}

void TestOrdersBackEnds::messagesAreShownAfterTheCommit()
{
    // While a message box is up, another program already sees every record of the export.
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit|R1|1|T", "c|Shareit|R2|2|T",
                                        "d|AllSoft|R4|4|Mystery"});
    // Selecting the constant 1 gives one entry per record, so the size of the list is the number
    // of records visible at that moment.
    PeekingPrompter prompter([this] { return m_backEnd.stored(QStringLiteral("1")).size(); });
    const auto result = m_backEnd.write(*rows, prompter);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Row b is a duplicate and d an unknown product, hence two messages. The first already sees a,
    // c and d, although c and d come after b in the grid; messages shown while rows were still
    // being written would see fewer.
    QCOMPARE(prompter.seen, QList<int>({3, 3}));
}

void TestOrdersBackEnds::progressReportsAddedRows()
{
    const auto rows = grid(kKeyTitles, {"a|Shareit|R1|1|T", "b|Shareit|R1|1|T", "c|Shareit|R2|2|T",
                                        "d|Shareit|R3|3|T"});
    ScriptedPrompter prompter;
    prompter.expectRepeatedMessage(false);
    QList<int> added;
    // The hook receives row indexes that count from 0 and is not called for the skipped row 1. The
    // indexes are sorted before the comparison, so the order of the reports is left open.
    m_backEnd.write(*rows, prompter, {[&added](int row) { added << row; }, {}});
    std::sort(added.begin(), added.end());
    QCOMPARE(added, QList<int>({0, 2, 3}));
}

void TestOrdersBackEnds::databaseWithoutTheTable()
{
    QVERIFY(m_backEnd.freshDatabase(false).isEmpty());
    // The database is not empty, and its other table even has an OrderID field, so the table has
    // to be looked up by its name.
    QCOMPARE(m_backEnd.execute(QStringLiteral("CREATE TABLE \"Other\" (\"OrderID\" text)")),
             QString());
    ScriptedPrompter prompter;
    // A back end that can make the table asks first, and here the user declines. The others go
    // straight to an error.
    if (m_backEnd.asksToMakeTheTable())
        prompter.expectQuestion(false, QStringLiteral("has no table MyOrders1"));
    const auto result = m_backEnd.write(*grid(kKeyTitles, {"a|Shareit|R1|1|T"}), prompter);
    QVERIFY(prompter.allAnswered());
    QVERIFY(!result.ok);
    if (m_backEnd.asksToMakeTheTable()) {
        QCOMPARE(result.error, QString()); // declined: nothing to report
    } else {
        QVERIFY2(result.error.endsWith(QLatin1String("\": the database has no table MyOrders1")),
                 qPrintable(result.error));
    }
}

// The missing field is found before anything is written. No question is scripted for the first
// export, although the table lacks MessageKey too: a field that the grid fills but the table lacks
// ends the export ahead of the upgrade question.
void TestOrdersBackEnds::tableWithoutAMappedField()
{
    QVERIFY(m_backEnd.freshDatabase(false).isEmpty());
    QCOMPARE(m_backEnd.execute(
                 QStringLiteral("CREATE TABLE \"MyOrders1\" (\"Vendor\" text, \"Reference\" text, "
                                "\"OrderNumber\" integer, \"OrderID\" text UNIQUE)")),
             QString());
    ScriptedPrompter prompter;
    const auto withQuantity =
        grid(QStringLiteral("From|Reference|OrderNumber|Quantity"), {"Shareit|R1|1|5"});
    const auto result = m_backEnd.write(*withQuantity, prompter);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.endsWith(QLatin1String("the table MyOrders1 has no field Quantity")),
             qPrintable(result.error));
    // The name is quoted by hand here, as it does not go through quotedFields().
    QCOMPARE(m_backEnd.stored(QStringLiteral("\"OrderID\"")), QStringList());

    // A grid that does not fill the missing field is written, once the table is upgraded to
    // record messages (the table above has no MessageKey).
    const auto without = grid(QStringLiteral("From|Reference|OrderNumber"), {"Shareit|R1|1"});
    // The same prompter serves both exports, so the answer is scripted only now, just before the
    // export that needs it.
    prompter.expectQuestion(true, kUpgradeQuestion);
    QCOMPARE(m_backEnd.write(*without, prompter).records.added, 1);
    QVERIFY(prompter.allAnswered());
}

// The table has an index on OrderID, but a plain one, which would let the same key in twice. The
// export has to tell the two apart and refuse, and not settle for an index being there.
void TestOrdersBackEnds::tableWithoutAUniqueOrderIdIndex()
{
    QVERIFY(m_backEnd.freshDatabase(false).isEmpty());
    QCOMPARE(m_backEnd.execute(
                 QStringLiteral("CREATE TABLE \"MyOrders1\" (\"Vendor\" text, \"OrderID\" text);"
                                "CREATE INDEX \"ByOrder\" ON \"MyOrders1\" (\"OrderID\")")),
             QString());
    ScriptedPrompter prompter;
    const auto result = m_backEnd.write(*grid(QStringLiteral("From"), {"x"}), prompter);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.endsWith(QLatin1String("has no unique index on OrderID")),
             qPrintable(result.error));
}

void TestOrdersBackEnds::awkwardValuesAreStoredAsGiven()
{
    // Values that break when SQL is put together from text or when rows are sent in a bulk format:
    // quotes, wildcards, placeholders, line ends and non-ASCII letters. In PostgreSQL's COPY text
    // format, \N stands for NULL, so it has to be escaped to arrive as text.
    const QStringList values{QStringLiteral("O'Brien"),
                             QStringLiteral("100% off_"),
                             QString(),
                             QStringLiteral("Ärger Straße, Москва, 東京 🎉"),
                             QStringLiteral("'); DROP TABLE MyOrders1; --"),
                             QStringLiteral("a \"quoted\" ?1 :name @x $y $1"),
                             QStringLiteral("line one\r\nline two"),
                             QStringLiteral("tab\there \\N back\\slash \\."),
                             QStringLiteral("\\N")};
    // Starts without rows because they are appended as lists of cells below, which keeps a value
    // in one cell whatever characters it holds.
    auto rows = grid(QStringLiteral("From|Reference|OrderNumber|Street"), {});
    for (const QString &value : values)
        rows->appendRow({QStringLiteral("Vendor ") + value, value, QStringLiteral("1"), value});

    ScriptedPrompter prompter;
    const auto result = m_backEnd.write(*rows, prompter);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.records.added, values.size());

    QStringList expected;
    // The value goes through both the Street field and the key: O'Brien gives "Vendor
    // O'Brien-O'Brien-1". The order number is 1 throughout, so the value alone keeps the keys
    // apart. The empty value leaves the reference empty and thus gives a NULL key.
    for (const QString &value : values) {
        const QString key =
            value.isEmpty() ? QStringLiteral("<null>") : "Vendor " + value + "-" + value + "-1";
        expected << value + "|" + key;
    }
    QCOMPARE(m_backEnd.stored(quotedFields(QStringLiteral("Street, OrderID"))),
             inStoredOrder(expected));
}

// The first argument picks the back end and the rest goes to Qt Test. The result of qExec()
// becomes the exit code, which is 0 when all the cases pass.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // value(1) gives an empty string when the argument is missing, so a call without arguments
    // ends in the usage text and not in an access beyond the list.
    const auto backEnd = OrdersTestBackEnd::make(arguments.value(1));
    if (!backEnd) {
        qCritical("usage: tst_ordersbackends sqlite|postgresql [Qt Test options]");
        return 2;
    }
    // Qt Test would take the back end's name for the name of a test function to run, so it has to
    // go before the arguments are passed on.
    arguments.removeAt(1);
    // Declared after the back end and so destroyed before it, which keeps the suite's reference
    // valid to the end.
    TestOrdersBackEnds suite(*backEnd);
    return QTest::qExec(&suite, arguments);
}

#include "tst_ordersbackends.moc"
