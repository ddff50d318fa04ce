/*
 * Checks that RowTexts gives back the texts put into it and splits them rightly into fixed cells
 * and fields. Titles are set first, with the number that belong to fixed cells, and values are
 * then appended in the order of the titles. A view reads them as title and value in turn, and
 * takeFields replaces the fields of one row by those of another.
 */
#include "parsing/RowTexts.h"

#include <QTest>

class TestRowTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsOfEveryLengthAreKept_data();
    void textsOfEveryLengthAreKept();
    void viewHasTheFixedCellsThenTheFields();
    void takeFieldsKeepsTheFixedCells();
};

namespace {

// Copies the views into strings, so that a span can be compared with a plain list.
QStringList textsOf(std::span<const QStringView> views)
{
    QStringList texts;
    for (QStringView view : views)
        texts << view.toString();
    return texts;
}

// Row texts with these titles (the first `fixedCells` of them the fixed cells') and values.
void fill(RowTexts &texts, const QStringList &titles, qsizetype fixedCells,
          const QStringList &values)
{
    texts.setTitles(titles, fixedCells);
    for (const QString &value : values)
        texts.append(value);
}

} // namespace

void TestRowTexts::textsOfEveryLengthAreKept_data()
{
    QTest::addColumn<int>("length");
    // Around each size that is copied another way.
    for (int length : {0, 1, 2, 3, 4, 5, 8, 9, 16, 17, 31, 32, 33, 200})
        QTest::addRow("%d code units", length) << length;
}

void TestRowTexts::textsOfEveryLengthAreKept()
{
    QFETCH(int, length);
    QString text;
    // The letters run from a to z and start over, so 33 code units end in "abcdefg". Neighbours
    // differ, and a piece copied to the wrong place shows.
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    RowTexts texts;
    // Many after one another, so that the buffer grows under them.
    for (int i = 0; i < 100; ++i) {
        texts.append(text);
        // The number after each text shows whether its copy ran over its end: texts stand at even
        // places, numbers at odd ones.
        texts.append(QString::number(i));
    }
    QCOMPARE(texts.size(), 200);
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(texts.at(2 * i).toString(), text);
        QCOMPARE(texts.at(2 * i + 1).toString(), QString::number(i));
    }
}

void TestRowTexts::viewHasTheFixedCellsThenTheFields()
{
    RowTexts texts;
    fill(texts, {"From", "Date", "Total", "Name"}, 2, {"a@b.example", "", "9.00", "-"});
    const QByteArray key("key");
    const QString fileName = QStringLiteral("a.eml");
    const RowView row = texts.view(fileName, key);
    QCOMPARE(row.fileName, fileName);
    QCOMPARE(row.messageKey, QByteArrayView(key));
    QCOMPARE(textsOf(row.fixedCells), (QStringList{"From", "a@b.example", "Date", ""}));
    QCOMPARE(textsOf(row.fields), (QStringList{"Total", "9.00", "Name", "-"}));

    texts.clear();
    QCOMPARE(texts.size(), 0);
    // Clearing drops the titles as well as the values.
    QVERIFY(texts.titles().isEmpty());
    const RowView empty = texts.view(fileName, {});
    QVERIFY(empty.fixedCells.empty());
    QVERIFY(empty.fields.empty());
}

void TestRowTexts::takeFieldsKeepsTheFixedCells()
{
    RowTexts row;
    fill(row, {"From", "Total"}, 1, {"Shareit", "-"});
    RowTexts again;
    fill(again, {"From", "Date", "Total", "Name"}, 2, {"other", "2024", "9.00", "Kim"});
    // The old Total "-" goes, and Total and Name come from the other row. Its From and Date are
    // fixed cells and are not taken.
    row.takeFields(again);
    const RowView view = row.view(QStringLiteral("s.eml"), {});
    QCOMPARE(textsOf(view.fixedCells), (QStringList{"From", "Shareit"}));
    QCOMPARE(textsOf(view.fields), (QStringList{"Total", "9.00", "Name", "Kim"}));
}

QTEST_GUILESS_MAIN(TestRowTexts)
#include "tst_rowtexts.moc"
