/*
 * Checks how ResultGridFiller lines parsed rows up by column title in a ResultGrid. The main test
 * builds ParsedRow values, calls start with the choice of the From and Date columns, adds the rows
 * in order and reads the titles and cells back from the grid. The order of the rows matters: a
 * title first seen in a later row gets a column among the existing ones, and the earlier rows are
 * empty there. Repeated titles come back through the callback handed to the filler.
 */
#include "grid/ResultGrid.h"
#include "parsing/ResultGridFiller.h"

#include <QTest>

// The data table keeps its values by meta type, so addColumn and QFETCH need this list type to be
// known there.
Q_DECLARE_METATYPE(QList<ParsedRow>)

namespace {

// Only the file name, the fixed cells and the fields are set; the row's last member stays empty.
ParsedRow row(const QString &file, QList<TitledCell> fixed, QList<FieldValue> fields)
{
    return {file, std::move(fixed), std::move(fields), {}};
}

// The From title matters beyond the cell itself: linesUpRowsByTitle looks for it in the first row
// to decide whether the grid starts with that column.
TitledCell from(const QString &value)
{
    return {QStringLiteral("From"), value};
}

// A Shareit row's fixed cells: sender, order date, order number and product name.
QList<TitledCell> shareit(const QString &number)
{
    return {from(QStringLiteral("Shareit")),
            {QStringLiteral("OrderDate"), QStringLiteral("2024-03-05")},
            {QStringLiteral("OrderNumber"), number},
            {QStringLiteral("ProductName"), QStringLiteral("Tool")}};
}

// Goes by the columns of the grid and not by the cells a row came with, so a column added by a
// later row shows up in an earlier row as an empty text.
QStringList cellsOf(const ResultGrid &grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << grid.cell(r, c);
    return cells;
}

QStringList titlesOf(const ResultGrid &grid)
{
    QStringList titles;
    for (int c = 0; c < grid.columnCount(); ++c)
        titles << grid.title(c);
    return titles;
}

// `count` fields named "<prefix>1", "<prefix>2", ..., each valued by its number.
QList<FieldValue> numberedFields(const QString &prefix, int count)
{
    QList<FieldValue> fields;
    for (int i = 1; i <= count; ++i)
        fields.append({prefix + QString::number(i), QString::number(i)});
    return fields;
}

QStringList namesOf(const QList<FieldValue> &fields)
{
    QStringList names;
    for (const FieldValue &field : fields)
        names << field.name;
    return names;
}

QStringList valuesOf(const QList<FieldValue> &fields)
{
    QStringList values;
    for (const FieldValue &field : fields)
        values << field.value;
    return values;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
class TestResultGridFiller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesUpRowsByTitle_data();
    void linesUpRowsByTitle();
    void widths_data();
    void widths();
    void startEmptiesTheGrid();
};

void TestResultGridFiller::linesUpRowsByTitle_data()
{
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<QList<ParsedRow>>("rows");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QStringList>("repeated"); // told once; empty: not told

    const FieldValue name{QStringLiteral("Name"), QStringLiteral("Ann")};
    const FieldValue total{QStringLiteral("Total"), QStringLiteral("9")};

    // A "-" or an empty value stays in the cell as it is when no second field of that name
    // follows.
    QTest::newRow("plain rows") << false
                                << QList<ParsedRow>{row("a.eml", {from("x@a")}, {name, total}),
                                                    row("b.eml", {from("y@b")},
                                                        {{"Name", "-"}, {"Total", ""}})}
                                << QStringList{"File Name", "From", "Name", "Total"}
                                << QList<QStringList>{{"a.eml", "x@a", "Ann", "9"},
                                                      {"b.eml", "y@b", "-", ""}}
                                << QStringList{};

    QTest::newRow("Shareit first row makes its columns before the fields")
        << false
        << QList<ParsedRow>{row("s.eml", shareit("77"), {name}),
                            row("p.eml", {from("x@a")}, {name})}
        << QStringList{"File Name", "From", "OrderDate", "OrderNumber", "ProductName", "Name"}
        << QList<QStringList>{{"s.eml", "Shareit", "2024-03-05", "77", "Tool", "Ann"},
                              {"p.eml", "x@a", "", "", "", "Ann"}}
        << QStringList{};

    // The first row has already made File Name, From, Date and Name. The three new fixed columns
    // go after Date and before Name, so p.eml gets three empty cells in the middle and keeps Ann
    // under Name.
    QTest::newRow("reseller columns of a later row go to their place")
        << true
        << QList<ParsedRow>{row("p.eml", {from("x@a"), {"Date", "2024-01-01 10:00:00"}}, {name}),
                            row("s.eml", shareit("77"), {name})}
        << QStringList{"File Name",   "From",        "Date", "OrderDate",
                       "OrderNumber", "ProductName", "Name"}
        << QList<QStringList>{{"p.eml", "x@a", "2024-01-01 10:00:00", "", "", "", "Ann"},
                              {"s.eml", "Shareit", "", "2024-03-05", "77", "Tool", "Ann"}}
        << QStringList{};

    // A later value of the same name is used only where the cell is still "-" or empty. So "-"
    // then Bob gives Bob, Cy then Dee keeps Cy, and "" then "-" stays empty because "-" is no
    // better. Four rows repeat the title, but it is told one time.
    QTest::newRow("repeated field is a fallback and shows the message once")
        << false
        << QList<ParsedRow>{row("a.eml", {from("x")}, {{"Name", "-"}, {"Name", "Bob"}}),
                            row("b.eml", {from("y")}, {{"Name", "Cy"}, {"Name", "Dee"}}),
                            row("c.eml", {from("z")}, {{"Name", ""}, {"Name", "-"}}),
                            row("d.eml", {from("w")}, {{"Name", ""}, {"Name", "Eve"}})}
        << QStringList{"File Name", "From", "Name"}
        << QList<QStringList>{{"a.eml", "x", "Bob"},
                              {"b.eml", "y", "Cy"},
                              {"c.eml", "z", ""},
                              {"d.eml", "w", "Eve"}}
        << QStringList{"Name"};

    // The empty order number of s.eml takes 55 from the field, while the 77 of t.eml stays. From
    // is filled in both rows, so "me" is dropped. Both titles are told although one of the two
    // fields gave no value to the grid.
    QTest::newRow("field named like a fixed column fills it only as a fallback")
        << false
        << QList<ParsedRow>{row("s.eml", shareit(""), {{"OrderNumber", "55"}, {"From", "me"}}),
                            row("t.eml", shareit("77"), {{"OrderNumber", "56"}, {"From", "-"}})}
        << QStringList{"File Name", "From", "OrderDate", "OrderNumber", "ProductName"}
        << QList<QStringList>{{"s.eml", "Shareit", "2024-03-05", "55", "Tool"},
                              {"t.eml", "Shareit", "2024-03-05", "77", "Tool"}}
        << QStringList{"OrderNumber", "From"};

    // The first row makes OrderNumber as a field column. The later fixed cells reuse it: OrderDate
    // goes before it and ProductName after it, with no second OrderNumber. The 77 is kept over the
    // field's "-", and no repetition is told.
    QTest::newRow("field column named like a reseller column serves later reseller rows")
        << false
        << QList<ParsedRow>{row("p.eml", {from("x")}, {{"OrderNumber", "-"}}),
                            row("s.eml", shareit("77"), {{"OrderNumber", "-"}})}
        << QStringList{"File Name", "From", "OrderDate", "OrderNumber", "ProductName"}
        << QList<QStringList>{{"p.eml", "x", "", "-", ""},
                              {"s.eml", "Shareit", "2024-03-05", "77", "Tool"}}
        << QStringList{};

    // Reading a.eml from the left, A is the first title to come a second time and B the next, so A
    // is told before B although the columns stand as B, A. The repeats in b.eml add nothing.
    QTest::newRow("every repeated title told once, in the order of repetition")
        << false
        << QList<ParsedRow>{row("a.eml", {},
                                {{"B", "1"}, {"A", "2"}, {"A", "3"}, {"B", "4"}, {"A", "5"}}),
                            row("b.eml", {},
                                {{"B", "6"}, {"A", "7"}, {"A", "8"}, {"B", "9"}, {"A", "-"}})}
        << QStringList{"File Name", "B", "A"}
        << QList<QStringList>{{"a.eml", "1", "2"}, {"b.eml", "6", "7"}} << QStringList{"A", "B"};

    // The first row has no From cell, so the test starts the filler without that column.
    QTest::newRow("without From, fields follow File Name")
        << false << QList<ParsedRow>{row("a.eml", {}, {name})} << QStringList{"File Name", "Name"}
        << QList<QStringList>{{"a.eml", "Ann"}} << QStringList{};

    // Titles are compared with their blanks: "B x" and "B  x" are two columns. In b.eml the field
    // before "B x" is A, so the new column goes right after A and pushes "B  x" and C one place
    // on.
    QTest::newRow("a field first named by a later row follows the previous field")
        << false
        << QList<ParsedRow>{row("a.eml", {}, {{"A", "1"}, {"B  x", "2"}, {"C", "3"}}),
                            row("b.eml", {}, {{"A", "4"}, {"B x", "5"}, {"C", "6"}})}
        << QStringList{"File Name", "A", "B x", "B  x", "C"}
        << QList<QStringList>{{"a.eml", "1", "", "2", "3"}, {"b.eml", "4", "5", "", "6"}}
        << QStringList{};

    // Each new title costs the same whatever the number of columns before it (the grid looks
    // titles up by hash); the time is measured by bench_gridcolumns.
    const QList<FieldValue> many = numberedFields(QStringLiteral("Field "), 20000);
    QTest::newRow("20,000 distinct fields make 20,000 columns in order")
        << false << QList<ParsedRow>{row("a.eml", {}, many)}
        << QStringList{"File Name"} + namesOf(many)
        << QList<QStringList>{QStringList{"a.eml"} + valuesOf(many)} << QStringList{};

    const QList<FieldValue> more = numberedFields(QStringLiteral("More "), 20000);
    // The list made from a size holds 20,000 null strings, which compare equal to the empty cells
    // a.eml has under the new columns.
    QTest::newRow("20,000 new fields of a later row follow the earlier ones")
        << false << QList<ParsedRow>{row("a.eml", {}, many), row("b.eml", {}, many + more)}
        << QStringList{"File Name"} + namesOf(many) + namesOf(more)
        << QList<QStringList>{QStringList{"a.eml"} + valuesOf(many) + QStringList(more.size()),
                              QStringList{"b.eml"} + valuesOf(many) + valuesOf(more)}
        << QStringList{};
}

void TestResultGridFiller::linesUpRowsByTitle()
{
    QFETCH(bool, showDate);
    QFETCH(QList<ParsedRow>, rows);
    QFETCH(QStringList, titles);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QStringList, repeated);

    ResultGrid grid;
    QList<QStringList> told;
    // Keeps every call as an entry of its own, so telling the same titles twice would fail the
    // comparison at the end.
    ResultGridFiller filler(grid, [&](const QStringList &titles) { told << titles; });
    // value(0) gives a default cell with an empty title when the row has no fixed cells, where
    // first() would not be allowed. The list of rows itself must not be empty.
    const bool showFrom = rows.first().fixedCells.value(0).title == QLatin1String("From");
    filler.start(showFrom, showDate);
    for (const ParsedRow &r : rows)
        filler.addRow(r);

    QCOMPARE(titlesOf(grid), titles);
    // A failed QCOMPARE leaves the test, so the row numbers used on cells below are in range.
    QCOMPARE(grid.rowCount(), cells.size());
    for (int r = 0; r < grid.rowCount(); ++r)
        QCOMPARE(cellsOf(grid, r), cells[r]);
    QCOMPARE(told, repeated.isEmpty() ? QList<QStringList>{} : QList<QStringList>{repeated});
}

void TestResultGridFiller::widths_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width");
    QTest::newRow("File Name") << "File Name" << 250;
    QTest::newRow("From") << "From" << 80;
    QTest::newRow("Date") << "Date" << 130;
    QTest::newRow("OrderDate") << "OrderDate" << 100;
    QTest::newRow("ProductName") << "ProductName" << 200;
    QTest::newRow("Quantity") << "Quantity" << 70;
    QTest::newRow("SelectedOptions") << "SelectedOptions" << 120;
    // The lower-case spelling gets 100 and not the 70 of Quantity, so the case of the title
    // counts.
    QTest::newRow("any other field") << "quantity" << 100;
}

void TestResultGridFiller::widths()
{
    QFETCH(QString, title);
    QFETCH(int, width);
    QCOMPARE(ResultGridFiller::widthOf(title), width);
}

// A column and a row are put in first, so that start has something to remove; only the leading
// columns may be left.
void TestResultGridFiller::startEmptiesTheGrid()
{
    ResultGrid grid;
    grid.addColumn(QStringLiteral("Old"), 10);
    grid.appendRow({QStringLiteral("x")});
    ResultGridFiller filler(grid, [](const QStringList &) {});
    filler.start(true, true);
    QCOMPARE(titlesOf(grid), (QStringList{"File Name", "From", "Date"}));
    QCOMPARE(grid.rowCount(), 0);
    // Column 2 is Date, which must have the same width as in the widths table.
    QCOMPARE(grid.width(2), 130);
}

QTEST_GUILESS_MAIN(TestResultGridFiller)
#include "tst_resultgridfiller.moc"
