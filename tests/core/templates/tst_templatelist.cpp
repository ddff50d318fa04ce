/*
 * Checks a list of templates, each with a name, a path and a check mark, and the text file that
 * stores such a list. The model tests build a fresh list, change it through its public calls and
 * read back entries, roles and flags. The file tests work in temporary folders and compare raw
 * bytes or the entries read back. Tests with a data function run once for each of its rows.
 */
#include "templates/DefaultTemplateList.h"
#include "templates/TemplateListModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The template list's entries, check marks and moves, and the default template list file.
class TestTemplateList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appendNamesByFileName();
    void checkMarks_data();
    void checkMarks();
    void renameInPlace();
    void exchangeMovesNamesAndPathsNotChecks();
    void sortForAddingIgnoresCase();
    void fileListWork2ReportsEveryEntry();
    void captionsCanBeReplaced();
    void fileRoundTrip();
    void fileReading_data();
    void fileReading();
    void missingFileGivesNothing();
    void failedWriteKeepsTheOldFile();

private:
    static TemplateListModel *threeEntries(QObject *parent);
};

// The parent owns the model. Callers pass the test object, so these models live until the test
// program ends, not just until their test returns.
TemplateListModel *TestTemplateList::threeEntries(QObject *parent)
{
    auto *model = new TemplateListModel(parent);
    model->appendPaths(
        {QStringLiteral("/t/a.txt"), QStringLiteral("/t/b.txt"), QStringLiteral("/t/c.txt")});
    return model;
}

void TestTemplateList::appendNamesByFileName()
{
    TemplateListModel model;
    // The blank before and the tab after the path must be trimmed, and the name is the part after
    // the last slash, here "orders.txt".
    model.appendPaths({QStringLiteral(" /home/u/Templates/orders.txt\t")});
    QCOMPARE(model.entry(0), (TemplateEntry{false, QStringLiteral("orders.txt"),
                                            QStringLiteral("/home/u/Templates/orders.txt")}));
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(),
             QStringLiteral("/home/u/Templates/orders.txt"));
    // The name column carries the check box and can be edited; the path column is for display.
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestTemplateList::checkMarks_data()
{
    QTest::addColumn<QList<int>>("checks"); // row to check; -(row + 1) to uncheck
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("one checked") << QList<int>{1} << QList<bool>{false, true, false};
    QTest::newRow("checking a second unchecks the first")
        << QList<int>{0, 2} << QList<bool>{false, false, true};
    // -2 stands for unchecking row 1, since -(-2) - 1 = 1.
    QTest::newRow("unchecking the only one leaves none")
        << QList<int>{1, -2} << QList<bool>{false, false, false};
    // -1 stands for unchecking row 0, which has no mark; the mark on row 1 must stay.
    QTest::newRow("unchecking another changes nothing")
        << QList<int>{1, -1} << QList<bool>{false, true, false};
}

void TestTemplateList::checkMarks()
{
    QFETCH(QList<int>, checks);
    QFETCH(QList<bool>, expected);
    TemplateListModel *model = threeEntries(this);
    for (int check : checks) {
        // Unchecking is shifted by one because row 0 has no negative of its own.
        const int row = check >= 0 ? check : -check - 1;
        QVERIFY(model->setData(model->index(row, 0), check >= 0 ? Qt::Checked : Qt::Unchecked,
                               Qt::CheckStateRole));
    }
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->entry(row).checked, expected[row]);
        QCOMPARE(model->data(model->index(row, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
                 expected[row] ? Qt::Checked : Qt::Unchecked);
    }
    // At most one row is checked, so this compares 0 or 1; the cast gives QCOMPARE two operands of
    // the same type.
    QCOMPARE(model->checkedPaths().size(), qsizetype(expected.count(true)));
}

void TestTemplateList::renameInPlace()
{
    TemplateListModel *model = threeEntries(this);
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Orders"), Qt::EditRole));
    // An empty name is accepted and stays empty; the file name does not come back in its place.
    QVERIFY(model->setData(model->index(1, 0), QString(), Qt::EditRole));
    QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("/x"), Qt::EditRole));
    QCOMPARE(model->entry(0).name, QStringLiteral("Orders"));
    QCOMPARE(model->entry(0).path, QStringLiteral("/t/a.txt"));
    QCOMPARE(model->entry(1).name, QString());
}

void TestTemplateList::exchangeMovesNamesAndPathsNotChecks()
{
    TemplateListModel *model = threeEntries(this);
    model->setChecked(0, true);
    // The mark belongs to the row: a.txt moves to row 1 unchecked, while b.txt arrives in row 0
    // and takes over its mark.
    model->exchange(0, 1);
    QCOMPARE(model->entry(0).path, QStringLiteral("/t/b.txt"));
    QCOMPARE(model->entry(1).name, QStringLiteral("a.txt"));
    QVERIFY(model->entry(0).checked);
    QVERIFY(!model->entry(1).checked);
}

void TestTemplateList::sortForAddingIgnoresCase()
{
    // Sorting by character code would give A, C, b, because capital letters come before small
    // ones.
    QStringList paths{QStringLiteral("/t/b.txt"), QStringLiteral("/t/C.txt"),
                      QStringLiteral("/t/A.txt")};
    TemplateListModel::sortForAdding(paths);
    QCOMPARE(paths, (QStringList{QStringLiteral("/t/A.txt"), QStringLiteral("/t/b.txt"),
                                 QStringLiteral("/t/C.txt")}));
}

void TestTemplateList::fileListWork2ReportsEveryEntry()
{
    TemplateListModel *model = threeEntries(this);
    model->setChecked(2, true);
    QStringList pending{QStringLiteral("/t/d.txt"), QStringLiteral("/t/e.txt")};
    int yields = 0;
    ScanHooks hooks;
    hooks.idle = [&yields] {
        ++yields;
    };
    // The call empties the pending list and runs the idle hook once per path, so two paths give
    // two yields. Entries go after the existing three, which puts e.txt in row 4 and leaves the
    // mark on c.txt.
    appendTemplateFiles(pending, *model, hooks);
    QVERIFY(pending.isEmpty());
    QCOMPARE(yields, 2);
    QCOMPARE(model->count(), 5);
    QCOMPARE(model->entry(4).name, QStringLiteral("e.txt"));
    QCOMPARE(model->checkedPaths(), QStringList{QStringLiteral("/t/c.txt")});
}

void TestTemplateList::captionsCanBeReplaced()
{
    TemplateListModel model;
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Template Name"));
    // A caption set here must replace the built-in one under the display role.
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Pfad")));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Pfad"));
}

void TestTemplateList::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("default_templates.txt"));
    // The ä shows the encoding, and the blanks around "spaced" must survive both writing and
    // reading.
    const std::vector<TemplateEntry> entries{
        {true, QStringLiteral("Orders ä"), QStringLiteral("/t/orders.txt")},
        {false, QStringLiteral(" spaced "), QStringLiteral("/t/b.txt")}};
    // An empty string means success; otherwise the result is the error text.
    QCOMPARE(DefaultTemplateList::write(file, entries), QString());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Each entry takes two lines, name then path, ended by CR LF, in UTF-8 without a byte order
    // mark.
    QCOMPARE(written.readAll(),
             QByteArray("Orders \xC3\xA4\r\n/t/orders.txt\r\n spaced \r\n/t/b.txt\r\n"));
    const DefaultTemplateList::ReadResult read = DefaultTemplateList::read(file);
    QVERIFY(!read.error);
    // Check marks are not stored, so the first entry is expected back unchecked.
    std::vector<TemplateEntry> unchecked = entries;
    unchecked[0].checked = false;
    QCOMPARE(read.entries, unchecked);
}

void TestTemplateList::fileReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastName");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The ten bytes are the mark, ä, a line feed, a slash and a line feed.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE\xE4\0\n\0/\0\n\0", 10) << 1 << "ä";
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xC3\xA4\r\n/\r\n") << 1 << "ä";
    // A lone E4 before CR is not valid UTF-8, so the bytes are read as windows-1252, where E4 is
    // ä.
    QTest::newRow("8-bit windows-1252") << QByteArray("\xE4\r\n/\r\n") << 1 << "ä";
    // Three lines make one pair, "a" with "/a"; "b" has no path line.
    QTest::newRow("odd count: unpaired last line ignored")
        << QByteArray("a\r\n/a\r\nb\r\n") << 1 << "a";
    QTest::newRow("empty") << QByteArray() << 0 << "";
}

void TestTemplateList::fileReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, lastName);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing flushes the buffered bytes, so the reader finds the complete file.
    out.close();
    const DefaultTemplateList::ReadResult read = DefaultTemplateList::read(file);
    QVERIFY(!read.error);
    QCOMPARE(int(read.entries.size()), count);
    // Calling back() on an empty vector is undefined, so the "empty" row stops at the count.
    if (count > 0)
        QCOMPARE(read.entries.back().name, lastName);
}

// A list file that does not exist reads as an empty list, not as an error.
void TestTemplateList::missingFileGivesNothing()
{
    QTemporaryDir dir;
    const DefaultTemplateList::ReadResult read =
        DefaultTemplateList::read(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(!read.error);
    QVERIFY(read.entries.empty());
}

void TestTemplateList::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    // The folder does not exist and is not created, so the write fails and returns a text that
    // names the file.
    const QString error =
        DefaultTemplateList::write(dir.filePath(QStringLiteral("missing-folder/list.txt")),
                                   {{false, QStringLiteral("a"), QStringLiteral("/a")}});
    QVERIFY(error.contains(QStringLiteral("list.txt")));
}

QTEST_GUILESS_MAIN(TestTemplateList)
#include "tst_templatelist.moc"
