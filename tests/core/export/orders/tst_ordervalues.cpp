/*
 * Checks the parts of the orders export that need no database: turning text into numbers and
 * dates, finding the product code, joining the order key and choosing the template file. The first
 * four are table tests, in which a _data function lists inputs with expected results and the
 * function of the same name runs once for each row. Conversions that fail must also give an error
 * that repeats the offending text. The template lookup works on real temporary folders and adds
 * the file to one after another, so its steps depend on their order.
 */
#include "export/orders/OrderKey.h"
#include "export/orders/OrdersTemplate.h"
#include "export/orders/OrderValueConversion.h"
#include "OrdersTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The pure rules of the orders database: number and date conversion, product codes, order keys,
// and where the template database is found.
class TestOrderValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toInt32_data();
    void toInt32();
    void toDate_data();
    void toDate();
    void productCode_data();
    void productCode();
    void orderKey_data();
    void orderKey();
    void templateLookup();
};

// The accepted form is leading blanks, one optional sign, an optional hexadecimal prefix and then
// digits up to the end. For rows marked as not valid the value is not compared.
void TestOrderValues::toInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("plain digits") << "123" << true << 123;
    QTest::newRow("leading blanks are skipped") << "   42" << true << 42;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-15" << true << -15;
    QTest::newRow("blanks then sign") << "  -3" << true << -3;
    QTest::newRow("leading zeros") << "007" << true << 7;
    // The prefixes $, x, X and 0x all mean hexadecimal, so $1F is 1 * 16 + 15 = 31.
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("capital X hex") << "Xff" << true << 255;
    QTest::newRow("0x hex") << "0x7fffffff" << true << 2147483647;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    // Hexadecimal text may fill all 32 bits and is then read as a signed pattern, so $FFFFFFFF is
    // -1. Decimal text gets no such wrap, and 2147483648 is refused below.
    QTest::newRow("hex pattern above the signed range") << "$FFFFFFFF" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so a plain literal would
    // have a wider type than the column.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("empty text") << "" << false << 0;
    QTest::newRow("only blanks") << "   " << false << 0;
    // Blanks are skipped only at the front, so the same blank that is harmless before the digits
    // is an error after them.
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("letter inside") << "12a" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("digit group separator") << "1,000" << false << 0;
    QTest::newRow("prefix without digits") << "$" << false << 0;
    QTest::newRow("0x without digits") << "0x" << false << 0;
    // Without a prefix the text is read as decimal. It is not tried as hexadecimal when a letter
    // turns up.
    QTest::newRow("hex digit without prefix") << "1F" << false << 0;
    QTest::newRow("one above the largest") << "2147483648" << false << 0;
    QTest::newRow("one below the smallest") << "-2147483649" << false << 0;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << false << 0;
    // Only the ASCII digits count, although Unicode classes these characters as digits too.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢") << false << 0;
    QTest::newRow("order number with colon") << "123:" << false << 0;
}

void TestOrderValues::toInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    QString error;
    const std::optional<qint32> result = OrderValueConversion::toInt32(text, &error);
    QCOMPARE(result.has_value(), valid);
    if (valid) {
        QCOMPARE(*result, value);
    } else {
        // The error has to quote the text exactly as it was given, blanks included, so the user
        // can find the cell.
        QVERIFY2(error.contains(QLatin1Char('\'') + text + QLatin1Char('\'')), qPrintable(error));
    }
}

// The parts are taken by position: characters 1 to 4 are the year, 6 and 7 the month, 9 and 10 the
// day. A part that is missing or no number falls back to 1980, 1 and 1. Parts that are numbers but
// form no real date make the conversion fail.
void TestOrderValues::toDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the conversion fails

    QTest::newRow("year-month-day") << "2024-03-05" << QDate(2024, 3, 5);
    QTest::newRow("separators are not looked at") << "2024/03.05" << QDate(2024, 3, 5);
    QTest::newRow("empty text gives 1980-01-01") << "" << QDate(1980, 1, 1);
    QTest::newRow("year only") << "2023" << QDate(2023, 1, 1);
    QTest::newRow("no day") << "2023-07" << QDate(2023, 7, 1);
    QTest::newRow("a part that is no number defaults") << "2023-ab-cd" << QDate(2023, 1, 1);
    QTest::newRow("year that is no number") << "YYYY-02-03" << QDate(1980, 2, 3);
    // The month position holds 7-, which is no number and becomes 1, and the day position holds
    // only the 5 of 15. The result is 5 January, not 15 July.
    QTest::newRow("one-digit month shifts the positions") << "2023-7-15" << QDate(2023, 1, 5);
    QTest::newRow("time after the date is ignored") << "2023-12-31 23:59" << QDate(2023, 12, 31);
    QTest::newRow("zero date of a message without date") << "1899-12-30" << QDate(1899, 12, 30);
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    // Guards against a year below 100 being moved into the 1900s.
    QTest::newRow("year below 1000") << "0099-11-02" << QDate(99, 11, 2);
    QTest::newRow("30 February") << "2024-02-30" << QDate();
    QTest::newRow("29 February of a common year") << "2023-02-29" << QDate();
    QTest::newRow("month 13") << "2024-13-01" << QDate();
    QTest::newRow("31 April") << "2024-04-31" << QDate();
    QTest::newRow("year 0") << "0000-01-01" << QDate();
    QTest::newRow("negative year") << "-123-01-01" << QDate();
    QTest::newRow("day 0") << "2024-01-00" << QDate();
    // The year is no number and becomes 1980, and 30 February then fails. The text looks like
    // QString::arg placeholders, which must reach the error message unreplaced.
    QTest::newRow("percent signs kept in the error") << "%2%3-02-30" << QDate();
}

void TestOrderValues::toDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QString error;
    const std::optional<QDate> result = OrderValueConversion::toDate(text, &error);
    // The expected date decides the branch: an invalid QDate in the table stands for a conversion
    // that must fail.
    QCOMPARE(result.has_value(), date.isValid());
    if (date.isValid()) {
        QCOMPARE(*result, date);
        // Dates are stored with a midnight time behind them, so 5 March 2024 becomes 2024-03-05
        // 00:00:00.
        QCOMPARE(OrderValueConversion::toStoredDate(*result),
                 date.toString(u"yyyy-MM-dd 00:00:00"));
    } else
        QVERIFY2(error.contains(text) && error.contains(QLatin1String("date")), qPrintable(error));
}

// A code is found by a fragment anywhere in the product name, with letter case respected. A name
// without a known fragment gives the text Unknown, not an empty code.
void TestOrderValues::productCode_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("code");

    QTest::newRow("fragment inside a longer name") << "Brantwell Mail Parser 3"
                                                   << "MPR";
    QTest::newRow("nested fragment with the same code") << "Mail Parser Pro (1 PC)"
                                                        << "MPR";
    // This name also contains the fragment that gives QVX in the next row, so the longer match has
    // to win over the shorter one.
    QTest::newRow("longer fragment later wins") << "Quorvix Batch Edition"
                                                << "QVXB";
    QTest::newRow("shorter fragment alone") << "Quorvix 2"
                                            << "QVX";
    QTest::newRow("Cyrillic fragment") << "Программа Логотип"
                                       << "LOGO";
    QTest::newRow("letter case differs") << "mail parser"
                                         << "Unknown";
    QTest::newRow("no fragment") << "Something Else"
                                 << "Unknown";
    QTest::newRow("empty name") << ""
                                << "Unknown";
}

void TestOrderValues::productCode()
{
    QFETCH(QString, productName);
    QFETCH(QString, code);
    QCOMPARE(OrdersTestSupport::codes().codeFor(productName), code);
}

// A key is vendor, reference and code joined by dashes. If any part is empty or a single dash,
// which marks a value that was not found, the whole key is empty.
void TestOrderValues::orderKey_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("productCode");

    QTest::newRow("complete") << "Shareit"
                              << "R1"
                              << "77"
                              << "Shareit-R1-77" << false;
    // The last column says whether the vendor's orders are told apart by product code instead of
    // order number. The third part then holds that code, and it is joined in the same way.
    QTest::newRow("AllSoft sells by product") << "AllSoft"
                                              << "R2"
                                              << "MPR"
                                              << "AllSoft-R2-MPR" << true;
    QTest::newRow("SoftKey sells by product") << "SoftKey"
                                              << "R"
                                              << "QVX"
                                              << "SoftKey-R-QVX" << true;
    // Vendor names are compared with letter case, so this spelling goes by its order number.
    QTest::newRow("other letter case is an ordinary vendor") << "allsoft"
                                                             << "R"
                                                             << "5"
                                                             << "allsoft-R-5" << false;
    QTest::newRow("no vendor") << ""
                               << "R1"
                               << "77"
                               << "" << false;
    QTest::newRow("no reference") << "Shareit"
                                  << ""
                                  << "77"
                                  << "" << false;
    QTest::newRow("no code") << "Shareit"
                             << "R1"
                             << ""
                             << "" << false;
    QTest::newRow("vendor not found") << "-"
                                      << "R1"
                                      << "77"
                                      << "" << false;
    QTest::newRow("reference not found") << "Shareit"
                                         << "-"
                                         << "77"
                                         << "" << false;
    QTest::newRow("order number not found") << "Shareit"
                                            << "R1"
                                            << "-"
                                            << "" << false;
    // Only a part that is exactly one dash counts as not found. The parts --, R-1 and -7 with two
    // joining dashes give ---R-1--7.
    QTest::newRow("a longer text with dashes is a value") << "--"
                                                          << "R-1"
                                                          << "-7"
                                                          << "---R-1--7" << false;
    // Parts are not trimmed: a blank is not empty, so three blanks still make a key.
    QTest::newRow("blank parts count as given") << " "
                                                << " "
                                                << " "
                                                << " - - " << false;
}

void TestOrderValues::orderKey()
{
    QFETCH(QString, vendor);
    QFETCH(QString, reference);
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(bool, productCode);
    QCOMPARE(OrderKey::compose(vendor, reference, code), key);
    QCOMPARE(OrderKey::usesProductCode(vendor), productCode);
}

// Fills the folders from the lowest rank to the highest, so that each new file has to take over
// from the one found before. In another order the later steps would prove nothing about rank.
void TestOrderValues::templateLookup()
{
    QTemporaryDir current, beside, installed;
    // Creates an empty file, which is enough because the lookup goes by name and does not check
    // the content.
    const auto place = [](const QTemporaryDir &dir) {
        QFile file(dir.filePath(OrdersTemplate::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    // The order of this list is the rank: beside comes before installed, and the current folder
    // passed separately comes before both.
    const QStringList dataFolders{beside.path(), installed.path()};

    // With no template anywhere the lookup returns an empty string, which the writer's tests check
    // for before they start.
    QCOMPARE(OrdersTemplate::find(current.path(), dataFolders), QString());
    place(installed);
    QCOMPARE(OrdersTemplate::find(current.path(), dataFolders),
             installed.filePath(OrdersTemplate::fileName()));
    place(beside);
    QCOMPARE(OrdersTemplate::find(current.path(), dataFolders),
             beside.filePath(OrdersTemplate::fileName()));
    place(current);
    QCOMPARE(OrdersTemplate::find(current.path(), dataFolders),
             current.filePath(OrdersTemplate::fileName()));
    // A folder of that name is no template.
    QTemporaryDir other;
    // The folder carries the very name of the template, so a test for mere existence would wrongly
    // find it.
    QVERIFY(QDir(other.path()).mkdir(OrdersTemplate::fileName()));
    QCOMPARE(OrdersTemplate::find(other.path(), {}), QString());
}

QTEST_GUILESS_MAIN(TestOrderValues)
#include "tst_ordervalues.moc"
