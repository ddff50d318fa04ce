#include "export/ExportJob.h"
#include "export/ExportWriter.h"
#include "export/ExportWriterRegistry.h"
#include "export/orders/ProductCodeTable.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "ScriptedPrompter.h"

#include <functional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The same grids written by every file format and read back by an independent reader (Python's
// csv module, openpyxl and the sheet XML), compared with what the grid holds. "csv-excel" is the
// CSV "for Excel", read back as UTF-8 behind a byte-order mark ("utf-8-sig").
namespace {

struct GridCase {
    std::function<void(ResultGrid &)> build;
};

void fill(ResultGrid &grid, const QStringList &titles, const QList<QStringList> &rows)
{
    for (const QString &title : titles)
        grid.addColumn(title, 100);
    for (const QStringList &row : rows)
        grid.appendRow(row);
}

GridCase plain(const QStringList &titles, const QList<QStringList> &rows)
{
    return {[titles, rows](ResultGrid &grid) {
        fill(grid, titles, rows);
    }};
}

// A reseller column first needed by the third row is inserted at its place, and a field column
// appended after two rows: earlier rows hold empty cells there.
GridCase lateColumns()
{
    return {[](ResultGrid &grid) {
        fill(grid, {QStringLiteral("File Name"), QStringLiteral("From"), QStringLiteral("Total")},
             {{QStringLiteral("a.eml"), QStringLiteral("x@example.org"), QStringLiteral("10")},
              {QStringLiteral("b.eml"), QStringLiteral("y@example.org"), QStringLiteral("20")}});
        grid.insertColumn(2, QStringLiteral("OrderDate"), 100);
        grid.appendRow({QStringLiteral("c.eml"), QStringLiteral("Shareit"),
                        QStringLiteral("2024-03-05"), QStringLiteral("30")});
        grid.addColumn(QStringLiteral("Country"), 100);
        grid.appendRow({QStringLiteral("d.eml"), QStringLiteral("PayPro"),
                        QStringLiteral("2024-03-06"), QStringLiteral("40"), QStringLiteral("DE")});
    }};
}

QStringList titlesOf(const ResultGrid &grid)
{
    QStringList titles;
    for (int c = 0; c < grid.columnCount(); ++c)
        titles << grid.title(c);
    return titles;
}

QStringList rowOf(const ResultGrid &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << grid.cell(row, c);
    return cells;
}

// The text report as it must read: each column's block of lines, a value holding CR LF taking
// two lines of the file.
QStringList expectedReportLines(const ResultGrid &grid)
{
    QStringList lines;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (c > 0)
            lines << QString(20, QLatin1Char('='));
        lines << grid.title(c) << QString(20, QLatin1Char('-'));
        for (int r = 0; r < grid.rowCount(); ++r)
            lines << grid.cell(r, c);
    }
    return lines.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
}

QList<QStringList> expectedRows(const ResultGrid &grid)
{
    QList<QStringList> rows{titlesOf(grid)};
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << rowOf(grid, r);
    return rows;
}

QList<QStringList> toRows(const QJsonArray &array)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : array) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

QStringList toStrings(const QJsonArray &array)
{
    QStringList strings;
    for (const QJsonValue &value : array)
        strings << value.toString();
    return strings;
}

} // namespace

Q_DECLARE_METATYPE(GridCase)

class TestExportConformance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsBackAsWritten_data();
    void readsBackAsWritten();

private:
    QJsonObject readBack(const QString &format, const QString &path);
    void checkText(const QJsonObject &facts, const ResultGrid &grid);
    void checkCsv(const QJsonObject &facts, const ResultGrid &grid, bool byteOrderMark);
    void checkWorkbook(const QJsonObject &facts, const ResultGrid &grid);

    QString m_reader;
    QTemporaryDir m_folder;
};

void TestExportConformance::initTestCase()
{
    m_reader = QFINDTESTDATA("readback.py");
    QVERIFY2(!m_reader.isEmpty(), "readback.py not found");
    QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable(),
             "Debian's python3 with python3-openpyxl is needed (scripts/install-deps.sh)");
    QVERIFY(m_folder.isValid());
}

void TestExportConformance::readsBackAsWritten_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<GridCase>("grid");
    const QString fileName = QStringLiteral("File Name");
    const QList<QPair<const char *, GridCase>> cases = {
        {"three columns, two rows",
         plain({fileName, QStringLiteral("OrderNumber"), QStringLiteral("Total")},
               {{QStringLiteral("a.eml"), QStringLiteral("1001"), QStringLiteral("9.99")},
                {QStringLiteral("b.eml"), QStringLiteral("1002"), QStringLiteral("19.99")}})},
        {"double quotes in titles and values",
         plain({fileName, QStringLiteral("Say \"hi\"")},
               {{QStringLiteral("q.eml"), QStringLiteral("He said \"yes\"")},
                {QStringLiteral("\""), QStringLiteral("\"\"")}})},
        {"embedded CR LF",
         plain({fileName, QStringLiteral("Address")},
               {{QStringLiteral("a.eml"), QStringLiteral("Main St 1\r\n10115 Berlin")},
                {QStringLiteral("b.eml"), QStringLiteral("\r\n")}})},
        {"empty cells", plain({fileName, QStringLiteral("Company"), QStringLiteral("Phone")},
                              {{QStringLiteral("a.eml"), QString(), QStringLiteral("123")},
                               {QStringLiteral("b.eml"), QStringLiteral("ACME"), QString()},
                               {QStringLiteral("c.eml"), QString(), QString()}})},
        {"Cyrillic", plain({fileName, QStringLiteral("Имя")},
                           {{QStringLiteral("заказ.eml"), QStringLiteral("Иван Петров")},
                            {QStringLiteral("b.eml"), QStringLiteral("ООО «Ромашка»")}})},
        {"a grid of one column",
         plain({fileName}, {{QStringLiteral("a.eml")}, {QStringLiteral("b.eml")}})},
        {"a column that appeared late", lateColumns()},
        {"blanks, commas and tabs kept",
         plain({fileName, QStringLiteral("Total")},
               {{QStringLiteral(" lead.eml"), QStringLiteral("1,5 ; 2\t3 ")},
                {QStringLiteral("b.eml"), QStringLiteral("-")}})},
    };
    for (const char *format : {"txt", "csv", "csv-excel", "xlsx"}) {
        for (const auto &[name, grid] : cases)
            QTest::addRow("%s: %s", format, name) << QString::fromLatin1(format) << grid;
    }
    // A workbook cell keeps every character; the library writes control characters escaped.
    const QString controls = QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(1) +
                             QChar(0x1f) + QStringLiteral("c\td");
    QTest::newRow("xlsx: NUL and other control characters")
        << QStringLiteral("xlsx")
        << plain({fileName, QStringLiteral("Raw")}, {{QStringLiteral("a.eml"), controls}});
}

void TestExportConformance::readsBackAsWritten()
{
    QFETCH(QString, format);
    QFETCH(GridCase, grid);
    ResultGrid built;
    grid.build(built);

    const bool forExcel = format == QLatin1String("csv-excel");
    const QString extension = forExcel ? QStringLiteral("csv") : format;
    const QString path = m_folder.filePath(QStringLiteral("%1.%2").arg(
        QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 1).trimmed(),
        format + QLatin1Char('.') + extension));
    ScriptedPrompter prompter;
    LanguageChanger translator;
    const ExportWriterRegistry writers = ExportWriterRegistry::standard(
        ProductCodeTable(),
        forExcel ? TextEncoding::Utf8WithByteOrderMark : TextEncoding::TextFile);
    ExportWriter *writer = writers.find(extension);
    QVERIFY(writer);
    const ExportJob job{built, path, prompter, translator, {}, {}, {}};
    const ExportWriter::Result result = writer->write(job);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.status, ExportWriter::Result::Status::Written);

    const QJsonObject facts = readBack(format, path);
    QVERIFY(!facts.isEmpty());
    if (format == QLatin1String("txt"))
        checkText(facts, built);
    else if (extension == QLatin1String("csv"))
        checkCsv(facts, built, forExcel);
    else
        checkWorkbook(facts, built);
}

QJsonObject TestExportConformance::readBack(const QString &format, const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {m_reader, format, path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning().noquote() << QString::fromUtf8(reader.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

void TestExportConformance::checkText(const QJsonObject &facts, const ResultGrid &grid)
{
    QCOMPARE(facts.value(QLatin1String("bom")).toBool(), false);
    QCOMPARE(facts.value(QLatin1String("endsWithCrLf")).toBool(), true);
    QCOMPARE(facts.value(QLatin1String("bareLineFeeds")).toInt(), 0);
    QCOMPARE(toStrings(facts.value(QLatin1String("lines")).toArray()), expectedReportLines(grid));
}

void TestExportConformance::checkCsv(const QJsonObject &facts, const ResultGrid &grid,
                                     bool byteOrderMark)
{
    QCOMPARE(facts.value(QLatin1String("bom")).toBool(), byteOrderMark);
    QCOMPARE(facts.value(QLatin1String("endsWithCrLf")).toBool(), true);
    QCOMPARE(toRows(facts.value(QLatin1String("rows")).toArray()), expectedRows(grid));
}

void TestExportConformance::checkWorkbook(const QJsonObject &facts, const ResultGrid &grid)
{
    QCOMPARE(toRows(facts.value(QLatin1String("rows")).toArray()), expectedRows(grid));
    QCOMPARE(toStrings(facts.value(QLatin1String("sheets")).toArray()).size(), 1);
    QCOMPARE(facts.value(QLatin1String("hasColumnWidths")).toBool(), false);
    QCOMPARE(facts.value(QLatin1String("hasPanes")).toBool(), false);
    for (const QJsonValue &cell : facts.value(QLatin1String("cells")).toArray()) {
        const QJsonArray refAndType = cell.toArray();
        QVERIFY2(refAndType.at(1).toString() == QLatin1String("inlineStr"),
                 qPrintable(refAndType.at(0).toString() + QStringLiteral(" is not a text cell")));
    }
}

QTEST_GUILESS_MAIN(TestExportConformance)
#include "tst_exportconformance.moc"
