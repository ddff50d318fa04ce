/*
 * Fills small grids in memory, runs a writer over each and compares the bytes that reach the
 * device, or the error text the writer returns. For layout and progress checks a data table names
 * the format, writerFor() makes the writer, and writeToBuffer() folds bytes or error into one
 * value. The device and limit checks call write() themselves, because they need the bare error.
 * QtTest runs a slot once for each row that the slot of the same name plus _data has set up.
 */
#include "export/CsvWriter.h"
#include "export/TextReportWriter.h"
#include "export/XlsxWorkbookWriter.h"
#include "FailingDevice.h"
#include "grid/ResultGrid.h"

#include <memory>
#include <QBuffer>
#include <QTest>

// Each format's own cases: the exact bytes of the text layouts, progress, a device that fails,
// and the workbook's cell text and limits.
namespace {

// Columns go in before rows, so each row meets its titles. The grid is handed out by pointer
// because an item model is a QObject, which can be neither copied nor moved.
std::unique_ptr<ResultGrid> gridOf(const QStringList &titles, const QList<QStringList> &rows)
{
    auto grid = std::make_unique<ResultGrid>();
    for (const QString &title : titles)
        grid->addColumn(title, 100);
    for (const QStringList &row : rows)
        grid->appendRow(row);
    return grid;
}

// With three columns and two rows, progress by row (2 calls) and progress by value after the first
// column (4 calls) give different lists.
std::unique_ptr<ResultGrid> orderGrid()
{
    return gridOf(
        {QStringLiteral("File Name"), QStringLiteral("OrderNumber"), QStringLiteral("Total")},
        {{QStringLiteral("a.eml"), QStringLiteral("1001"), QStringLiteral("9.99")},
         {QStringLiteral("b.eml"), QStringLiteral("1002"), QStringLiteral("19.99")}});
}

// A name other than the three tested gives the workbook writer, so a misspelt format in a table
// would run as a workbook.
std::unique_ptr<GridStreamWriter> writerFor(const QString &format)
{
    if (format == QLatin1String("txt"))
        return std::make_unique<TextReportWriter>();
    if (format == QLatin1String("csv"))
        return std::make_unique<CsvWriter>();
    if (format == QLatin1String("csv-excel"))
        return std::make_unique<CsvWriter>(TextEncoding::Utf8WithByteOrderMark);
    return std::make_unique<XlsxWorkbookWriter>();
}

// A failed write comes back as its message behind "error: ", so a layout test shows the reason in
// its comparison. Pass `rowsDone` to collect the reported row numbers in call order; without it
// they are dropped.
QByteArray writeToBuffer(const GridStreamWriter &writer, const ResultGrid &grid,
                         QList<int> *rowsDone = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString error = writer.write(grid, buffer, [rowsDone](int row) {
        if (rowsDone)
            *rowsDone << row;
    });
    return error.isEmpty() ? buffer.data() : QByteArray("error: ") + error.toUtf8();
}

} // namespace

class TestExportWriters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textLayouts_data();
    void textLayouts();
    void excelCsvIsThePlainCsvBehindOneMark();
    void progressPerUnit_data();
    void progressPerUnit();
    void deviceFailureIsReported_data();
    void deviceFailureIsReported();
    void workbookCellText_data();
    void workbookCellText();
    void workbookLimits_data();
    void workbookLimits();
};

void TestExportWriters::textLayouts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QByteArray>("bytes");
    const QStringList orderTitles{QStringLiteral("File Name"), QStringLiteral("OrderNumber"),
                                  QStringLiteral("Total")};
    const QList<QStringList> orderRows{
        {QStringLiteral("a.eml"), QStringLiteral("1001"), QStringLiteral("9.99")},
        {QStringLiteral("b.eml"), QStringLiteral("1002"), QStringLiteral("19.99")}};
    // The report runs down one column at a time: title, dashed line, then that column's value from
    // each row. The line of equals signs stands between two columns, so three columns have two of
    // them and none follows the last.
    QTest::newRow("txt: columns one after the other")
        << "txt" << orderTitles << orderRows
        << QByteArray("File Name\r\n--------------------\r\na.eml\r\nb.eml\r\n"
                      "====================\r\nOrderNumber\r\n--------------------\r\n"
                      "1001\r\n1002\r\n"
                      "====================\r\nTotal\r\n--------------------\r\n"
                      "9.99\r\n19.99\r\n");
    QTest::newRow("txt: one column")
        << "txt" << QStringList{QStringLiteral("File Name")}
        << QList<QStringList>{{QStringLiteral("a.eml")}}
        << QByteArray("File Name\r\n--------------------\r\na.eml\r\n");
    QTest::newRow("txt: empty value is an empty line, quote unchanged")
        << "txt" << QStringList{QStringLiteral("File Name"), QStringLiteral("X")}
        << QList<QStringList>{{QString(), QStringLiteral("\"q\"")}}
        << QByteArray("File Name\r\n--------------------\r\n\r\n"
                      "====================\r\nX\r\n--------------------\r\n\"q\"\r\n");
    QTest::newRow("csv: every field quoted, comma separated")
        << "csv" << orderTitles << orderRows
        << QByteArray("\"File Name\",\"OrderNumber\",\"Total\"\r\n"
                      "\"a.eml\",\"1001\",\"9.99\"\r\n"
                      "\"b.eml\",\"1002\",\"19.99\"\r\n");
    // The three quotes that end the second title are the doubled inner quote and the closing one.
    // The CR LF inside the value goes out unchanged and does not end the record.
    QTest::newRow("csv: inner quotes doubled, line break inside the quotes")
        << "csv" << QStringList{QStringLiteral("File Name"), QStringLiteral("Say \"hi\"")}
        << QList<QStringList>{{QStringLiteral("a.eml"), QStringLiteral("x\r\n\"y\"")}}
        << QByteArray("\"File Name\",\"Say \"\"hi\"\"\"\r\n\"a.eml\",\"x\r\n\"\"y\"\"\"\r\n");
    QTest::newRow("csv: empty value is two quotes")
        << "csv" << QStringList{QStringLiteral("File Name"), QStringLiteral("X")}
        << QList<QStringList>{{QStringLiteral("a.eml"), QString()}}
        << QByteArray("\"File Name\",\"X\"\r\n\"a.eml\",\"\"\r\n");
    QTest::newRow("csv: UTF-8 without byte-order mark")
        << "csv" << QStringList{QStringLiteral("Имя")} << QList<QStringList>{{QStringLiteral("Ё")}}
        << QByteArray("\"\xd0\x98\xd0\xbc\xd1\x8f\"\r\n\"\xd0\x81\"\r\n");
    QTest::newRow("csv for Excel: UTF-8 behind a byte-order mark")
        << "csv-excel" << QStringList{QStringLiteral("Имя")}
        << QList<QStringList>{{QStringLiteral("Ё")}}
        << QByteArray("\xef\xbb\xbf\"\xd0\x98\xd0\xbc\xd1\x8f\"\r\n\"\xd0\x81\"\r\n");
}

void TestExportWriters::excelCsvIsThePlainCsvBehindOneMark()
{
    // Enough rows for several blocks of the line writer: the mark comes once, at the start.
    QList<QStringList> rows;
    for (int r = 0; r < 6000; ++r)
        rows << QStringList{QStringLiteral("письмо%1.eml").arg(r), QStringLiteral("Jürgen \"Ё\"")};
    const auto grid = gridOf({QStringLiteral("File Name"), QStringLiteral("Имя")}, rows);
    const QByteArray plain = writeToBuffer(CsvWriter(), *grid);
    const QByteArray forExcel =
        writeToBuffer(CsvWriter(TextEncoding::Utf8WithByteOrderMark), *grid);
    // Guards the size the comparison relies on: a row takes 37 bytes plus the digits of its
    // number, which makes 244912 bytes with the header, against a limit of 204800. Fewer rows or
    // shorter texts could leave everything in one block.
    QVERIFY(plain.size() > 200 * 1024);
    QCOMPARE(forExcel, QByteArray("\xef\xbb\xbf") + plain);
}

void TestExportWriters::textLayouts()
{
    QFETCH(QString, format);
    QFETCH(QStringList, titles);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QByteArray, bytes);
    const auto grid = gridOf(titles, rows);
    QCOMPARE(writeToBuffer(*writerFor(format), *grid), bytes);
}

void TestExportWriters::progressPerUnit_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("rowsDone");
    // Two rows, three columns: the report reports each value of columns 1 and 2; the others
    // each row.
    QTest::newRow("txt: each value after column 0") << "txt" << QList<int>{0, 1, 0, 1};
    QTest::newRow("csv: each row") << "csv" << QList<int>{0, 1};
    QTest::newRow("xlsx: each row") << "xlsx" << QList<int>{0, 1};
}

void TestExportWriters::progressPerUnit()
{
    QFETCH(QString, format);
    QFETCH(QList<int>, rowsDone);
    QList<int> seen;
    const QByteArray bytes = writeToBuffer(*writerFor(format), *orderGrid(), &seen);
    QVERIFY(!bytes.startsWith("error"));
    QCOMPARE(seen, rowsDone);
}

// The capacities choose the point of failure: 0 leaves room for nothing, 2 is one byte short of
// the three-byte mark, and 102400 lies below what both text formats produce from the 8000 rows
// (110923 bytes for the report's first column alone, 214911 for the CSV), so writing breaks off
// midway.
void TestExportWriters::deviceFailureIsReported_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<qint64>("capacity");
    QTest::newRow("txt: nothing fits") << "txt" << qint64(0);
    QTest::newRow("txt: fails after the first block") << "txt" << qint64(100 * 1024);
    QTest::newRow("csv: nothing fits") << "csv" << qint64(0);
    QTest::newRow("csv: fails after the first block") << "csv" << qint64(100 * 1024);
    QTest::newRow("csv for Excel: not even the mark fits") << "csv-excel" << qint64(2);
    QTest::newRow("xlsx: nothing fits") << "xlsx" << qint64(0);
    QTest::newRow("xlsx: too little room") << "xlsx" << qint64(2000);
}

void TestExportWriters::deviceFailureIsReported()
{
    QFETCH(QString, format);
    QFETCH(qint64, capacity);
    QStringList titles{QStringLiteral("File Name"), QStringLiteral("Value")};
    QList<QStringList> rows;
    for (int r = 0; r < 8000; ++r)
        rows << QStringList{QStringLiteral("mail%1.eml").arg(r), QString(8, QLatin1Char('v'))};
    const auto grid = gridOf(titles, rows);
    FailingDevice device(capacity);
    // The writer is a temporary that lives to the end of this statement. The empty last argument
    // makes it run without a progress callback.
    const QString error = writerFor(format)->write(*grid, device, {});
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QVERIFY(device.written().size() <= capacity);
}

// In workbook XML an underscore, a lower-case x, four hex digits and an underscore stand for the
// character with that code, so text that merely looks like this would be read back as something
// else. Its first underscore is therefore written as _x005F_, 5F being the code of the underscore
// itself. Text that lacks one of these parts, like _x_12_ or _X000D_, stays as it is.
void TestExportWriters::workbookCellText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain text unchanged") << "Total 9.99"
                                          << "Total 9.99";
    QTest::newRow("lone underscore-x unchanged") << "_x_12_"
                                                 << "_x_12_";
    QTest::newRow("escape look-alike is escaped") << "_x000D_"
                                                  << "_x005F_x000D_";
    QTest::newRow("upper-case hex digits too") << "a_x00AF_b"
                                               << "a_x005F_x00AF_b";
    QTest::newRow("upper-case X is no escape") << "_X000D_"
                                               << "_X000D_";
    QTest::newRow("every occurrence") << "_x0041__x0042_"
                                      << "_x005F_x0041__x005F_x0042_";
    // XML cannot hold a NUL character, so it is stored through the same kind of escape, which here
    // is meant and keeps its first underscore.
    QTest::newRow("NUL character written as its escape")
        << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a_x0000_b";
    QTest::newRow("NUL next to an escape look-alike")
        << QChar(0) + QStringLiteral("_x0041_") << "_x0000__x005F_x0041_";
}

void TestExportWriters::workbookCellText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(XlsxWorkbookWriter::escapedCellText(text), stored);
}

void TestExportWriters::workbookLimits_data()
{
    QTest::addColumn<int>("cellChars");
    QTest::addColumn<QString>("error");
    QTest::newRow("longest cell text") << XlsxWorkbookWriter::kMaxCellChars << QString();
    // This is 32768 characters. Titles fill row 1 of the sheet, so the first grid row is row 2 and
    // its second column is B, hence B2. The number in the message is spelt out and has to follow
    // kMaxCellChars if that changes.
    QTest::newRow("one character too long")
        << XlsxWorkbookWriter::kMaxCellChars + 1
        << "the text for cell B2 is longer than 32767 characters, the most a workbook cell holds";
}

void TestExportWriters::workbookLimits()
{
    QFETCH(int, cellChars);
    QFETCH(QString, error);
    const auto grid = gridOf({QStringLiteral("File Name"), QStringLiteral("Body")},
                             {{QStringLiteral("a.eml"), QString(cellChars, QLatin1Char('b'))}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(XlsxWorkbookWriter().write(*grid, buffer, {}), error);
}

QTEST_GUILESS_MAIN(TestExportWriters)
#include "tst_exportwriters.moc"
