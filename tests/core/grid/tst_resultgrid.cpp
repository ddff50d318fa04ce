/*
 * Drives a ResultGrid through its public calls and compares two readings of it: the model side
 * that views use, with rowCount(QModelIndex()), index() and data(), and the stored side, with
 * rowCount() and cell(). While rows are held back the two differ, until publishRows() or
 * holdBackRows(false) brings the model side up to date. Other cases follow cells, message keys and
 * title lookup through column inserts, renames and clear(). Each test builds its own grid, so none
 * depends on another.
 */
#include "grid/ResultGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The grid as a model: what views are told while rows are held back, and that the export side
// (rowCount(), cell()) always sees every stored row.
class TestResultGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsReachViewsAtOnceByDefault();
    void heldBackRowsReachViewsInOneBatch();
    void columnInsertedWhileHoldingReachesEveryRow();
    void clearForgetsHeldBackRows();
    void messageKeysStayWithTheirRows();
    void cellsKeepTheirTextAcrossInsertedColumns_data();
    void cellsKeepTheirTextAcrossInsertedColumns();
    void manyRowsClearAndRefill();
    void columnOfFindsTheFirstColumnOfATitle_data();
    void columnOfFindsTheFirstColumnOfATitle();
};

void TestResultGrid::rowsReachViewsAtOnceByDefault()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    // From here on the tester listens to the model's signals and fails the test when they do not
    // agree with its contents, so it has to exist before rows are added.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&grid, &ResultGrid::rowsInserted);
    grid.appendRow({QStringLiteral("a.eml")});
    grid.appendRow({QStringLiteral("b.eml")});
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(grid.rowCount(QModelIndex()), 2);
    QCOMPARE(grid.data(grid.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("b.eml"));
}

// Walks through a whole holding period: three rows wait, one publish announces them together, a
// second publish has nothing left to announce, and ending the hold publishes the row still
// waiting.
void TestResultGrid::heldBackRowsReachViewsInOneBatch()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&grid, &ResultGrid::rowsInserted);
    grid.holdBackRows(true);
    for (const char *name : {"a.eml", "b.eml", "c.eml"})
        grid.appendRow({QString::fromLatin1(name)});
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(grid.rowCount(QModelIndex()), 0);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cell(2, 0), QStringLiteral("c.eml"));

    grid.publishRows();
    QCOMPARE(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and the last new row, both inclusive: 0 and
    // 2 for three rows.
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 2);
    grid.publishRows();
    QCOMPARE(inserted.count(), 1);

    grid.appendRow({QStringLiteral("d.eml")});
    grid.holdBackRows(false);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(grid.rowCount(QModelIndex()), 4);
}

// When the column goes in at index 1, views know one row and the other is still held; both have to
// shift. Price moves from 1 to 2, where row 0 reads "1" and row 1 reads "2", hence row + 1, and
// the new cell before it is empty.
void TestResultGrid::columnInsertedWhileHoldingReachesEveryRow()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.addColumn(QStringLiteral("Price"), 60);
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.appendRow({QStringLiteral("a.eml"), QStringLiteral("1")});
    grid.holdBackRows(true);
    grid.appendRow({QStringLiteral("b.eml"), QStringLiteral("2")});
    grid.insertColumn(1, QStringLiteral("From"), 80);
    grid.holdBackRows(false);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(grid.cell(row, 1), QString());
        QCOMPARE(grid.data(grid.index(row, 2), Qt::DisplayRole).toString(),
                 QString::number(row + 1));
    }
}

// At clear() one row is published and one is waiting, and both must go. The columns go too, which
// is why one is added again. The final count of 1 shows that b.eml does not come back when holding
// ends.
void TestResultGrid::clearForgetsHeldBackRows()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.holdBackRows(true);
    grid.appendRow({QStringLiteral("a.eml")});
    grid.publishRows();
    grid.appendRow({QStringLiteral("b.eml")});
    grid.clear();
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.rowCount(QModelIndex()), 0);
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.appendRow({QStringLiteral("c.eml")});
    grid.holdBackRows(false);
    QCOMPARE(grid.rowCount(QModelIndex()), 1);
}

// A row's message key is no column: columns come and go around it, and rows without one (a
// batch list's pairs) read an empty key, also between rows that have one.
void TestResultGrid::messageKeysStayWithTheirRows()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.appendRow({QStringLiteral("a")});
    grid.appendRow({QStringLiteral("b")}, "b@shop.example");
    grid.appendRows({{QStringLiteral("c")}});
    grid.appendRow({QStringLiteral("d")}, "d@shop.example");
    // Goes in at the front, so the cells of each row move, while the keys are read below by the
    // same row numbers as before.
    grid.insertColumn(0, QStringLiteral("Other"), 50);
    QCOMPARE(grid.columnCount(), 2);
    QCOMPARE(grid.messageKey(0), QByteArray());
    QCOMPARE(grid.messageKey(1), QByteArray("b@shop.example"));
    QCOMPARE(grid.messageKey(2), QByteArray());
    QCOMPARE(grid.messageKey(3), QByteArray("d@shop.example"));
    QCOMPARE(grid.messageKey(4), QByteArray()); // no such row
    grid.clear();
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.appendRow({QStringLiteral("e")});
    QCOMPARE(grid.messageKey(0), QByteArray());
}

// Rows of every length (none, short, longer than the grid's blocks of storage), each with and
// without a key, keep their cells in place while a column is inserted at `position`; a row that
// has no cell there is left as it was. The writers' views read the same texts.
void TestResultGrid::cellsKeepTheirTextAcrossInsertedColumns_data()
{
    // The rows of the test hold 0, 1, 4 and 6 cells. An insert at 0 moves cells in the last three,
    // at 2 in the last two, and at 4 in the longest alone, since a row of 4 cells ends where the
    // new column begins.
    QTest::addColumn<int>("position");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 2;
    QTest::newRow("after the short rows") << 4;
}

void TestResultGrid::cellsKeepTheirTextAcrossInsertedColumns()
{
    QFETCH(int, position);
    const QString large(300000, QChar(0x0416)); // more than one block of storage
    const std::vector<QStringList> rows{
        {},
        {QStringLiteral("a.eml")},
        {QStringLiteral("b.eml"), QString(), QStringLiteral("Grüße, Ж"), QStringLiteral("-")},
        {QStringLiteral("c.eml"), large, QStringLiteral("x"), QString(), QStringLiteral("5"),
         QStringLiteral("6")},
    };
    ResultGrid grid;
    for (int c = 0; c < 6; ++c)
        grid.addColumn(QString::number(c), 100);
    for (size_t r = 0; r < rows.size(); ++r)
        grid.appendRow(rows[r], r % 2 == 0 ? QByteArray() : "key-" + QByteArray::number(r));
    grid.insertColumn(position, QStringLiteral("new"), 100);
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList &given = rows[size_t(r)];
        QStringList expected = given;
        if (position < given.size())
            expected.insert(position, QString());
        // Goes over all 7 columns, past the end of the shorter rows: value(c) gives an empty
        // string there, and the grid has to read the same.
        for (int c = 0; c < grid.columnCount(); ++c) {
            QCOMPARE(grid.cell(r, c), expected.value(c));
            QCOMPARE(grid.cellView(r, c), expected.value(c));
        }
        QCOMPARE(grid.messageKey(r), r % 2 == 0 ? QByteArray() : "key-" + QByteArray::number(r));
    }
}

// A grid large enough to be freed on a thread of its own at clear(): cleared while the rows of an
// earlier clear may still be freed, filled again, and destroyed.
void TestResultGrid::manyRowsClearAndRefill()
{
    ResultGrid grid;
    for (int round = 0; round < 3; ++round) {
        // The first round clears an empty grid, the next two clear 30000 rows each, and the last
        // leaves its rows to the destructor. The second column holds the round number, so a cell
        // left from an earlier round would show in the comparison below.
        grid.clear();
        grid.addColumn(QStringLiteral("File Name"), 100);
        grid.addColumn(QStringLiteral("Total"), 100);
        for (int r = 0; r < 30000; ++r)
            grid.appendRow({QString::number(r), QString::number(round)}, QByteArray::number(r));
        QCOMPARE(grid.rowCount(), 30000);
        QCOMPARE(grid.cell(29999, 0), QStringLiteral("29999"));
        QCOMPARE(grid.cell(12345, 1), QString::number(round));
        QCOMPARE(grid.messageKey(777), QByteArray("777"));
    }
}

// Each step: "+Title" appends a column, "Title@N" inserts one at N, "N=Title" renames column N,
// "clear" empties the grid.
void TestResultGrid::columnOfFindsTheFirstColumnOfATitle_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lookups"); // "Title=index"

    QTest::newRow("appended") << QStringList{"+A", "+B", "+A"}
                              << QStringList{"A=0", "B=1", "C=-1", "=-1"};
    // The columns become B, A, B: the new B at 0 takes over from the old one, now at 2, and A
    // moves to 1.
    QTest::newRow("inserted before the first of a title")
        << QStringList{"+A", "+B", "B@0"} << QStringList{"A=1", "B=0"};
    QTest::newRow("inserted after the first of a title")
        << QStringList{"+A", "+B", "+C", "A@2"} << QStringList{"A=0", "B=1", "C=3"};
    QTest::newRow("inserted at the end")
        << QStringList{"+A", "B@1", "A@2"} << QStringList{"A=0", "B=1"};
    QTest::newRow("renamed first column gives way to the next")
        << QStringList{"+A", "+B", "+A", "0=C"} << QStringList{"A=2", "B=1", "C=0"};
    QTest::newRow("cleared") << QStringList{"+A", "+B", "clear", "+B"}
                             << QStringList{"A=-1", "B=0"};
    QTest::newRow("case and spaces matter")
        << QStringList{"+Name", "+name", "+Name "} << QStringList{"Name=0", "name=1", "Name =2"};
}

void TestResultGrid::columnOfFindsTheFirstColumnOfATitle()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lookups);
    ResultGrid grid;
    // A step is read by the first form that fits: clear, a leading plus, an @ after at least one
    // character, and otherwise a rename. A title containing @ can therefore be appended here but
    // not set by a rename.
    for (const QString &step : steps) {
        if (step == QLatin1String("clear"))
            grid.clear();
        else if (step.startsWith(QLatin1Char('+')))
            grid.addColumn(step.mid(1), 100);
        else if (const qsizetype at = step.indexOf(QLatin1Char('@')); at > 0)
            grid.insertColumn(step.mid(at + 1).toInt(), step.left(at), 100);
        else
            grid.setTitle(step.section(QLatin1Char('='), 0, 0).toInt(),
                          step.section(QLatin1Char('='), 1));
    }
    for (const QString &lookup : lookups) {
        // Splits at the last equals sign, so a title may contain one itself. In the lookup "=-1"
        // the sign is at 0, which leaves the empty title.
        const qsizetype equals = lookup.lastIndexOf(QLatin1Char('='));
        QVERIFY2(grid.columnOf(lookup.left(equals)) == lookup.mid(equals + 1).toInt(),
                 qPrintable(lookup));
    }
}

QTEST_GUILESS_MAIN(TestResultGrid)
#include "tst_resultgrid.moc"
