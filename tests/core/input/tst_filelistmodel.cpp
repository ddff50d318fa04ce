/*
 * Checks the list of input files as a table model with two columns, file name and folder. Each
 * path is cut in two when it is added and can be read back whole; sorting, removing and clearing
 * then work on the rows. Paths can be added directly with appendPaths(), or be gathered in a
 * PendingFiles first and moved over by appendPendingFiles(), which reports through the callbacks
 * in ScanHooks.
 */
#include "input/FileListModel.h"
#include "input/PendingFiles.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

class TestFileListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appendCutsAndTrims();
    void appendKeepsDuplicatesAndOrder();
    void fileListWorkReportsProgressAndEmptiesPending();
    void sortByColumn_data();
    void sortByColumn();
    void sortKeepsSelection();
    void removeSelected_data();
    void removeSelected();
    void clearRemovesAll();
    void captionsCanBeReplaced();
};

void TestFileListModel::appendCutsAndTrims()
{
    FileListModel model;
    // Blanks and the tab around the path are dropped, then the cut falls after the last slash. The
    // folder keeps that slash, so folder and name joined give the path again, and "/a.eml" has the
    // folder "/".
    model.appendPaths({QStringLiteral("  /home/u/Mail/Order.EML\t"), QStringLiteral("/a.eml")});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
             QStringLiteral("Order.EML"));
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(),
             QStringLiteral("/home/u/Mail/"));
    QCOMPARE(model.fullPath(0), QStringLiteral("/home/u/Mail/Order.EML"));
    QCOMPARE(model.entry(1).folder, QStringLiteral("/"));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestFileListModel::appendKeepsDuplicatesAndOrder()
{
    FileListModel model;
    const QStringList paths{QStringLiteral("/m/b.eml"), QStringLiteral("/m/a.eml"),
                            QStringLiteral("/m/b.eml")};
    model.appendPaths(paths);
    model.appendPaths({QStringLiteral("/m/0.eml")});
    QCOMPARE(model.fullPaths(), paths + QStringList{QStringLiteral("/m/0.eml")});
}

void TestFileListModel::fileListWorkReportsProgressAndEmptiesPending()
{
    FileListModel model;
    PendingFiles pending;
    for (int i = 0; i < 10000; ++i)
        pending.append(QStringLiteral("/m/mail%1.eml").arg(i));
    QList<int> positions;
    int yields = 0;
    ScanHooks hooks;
    // The callbacks write to local variables by reference, so they may be called only while this
    // function runs.
    hooks.progress = [&positions](int position) {
        positions.append(position);
    };
    hooks.idle = [&yields] {
        ++yields;
    };
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    appendPendingFiles(pending, model, hooks);
    QVERIFY(pending.isEmpty());
    QCOMPARE(model.count(), 10000);
    QCOMPARE(model.fullPath(9999), QStringLiteral("/m/mail9999.eml"));
    QVERIFY(inserted.size() > 1); // in slices, so the window can repaint between them
    // The idle callback runs once for each inserted slice, which is what gives a window its chance
    // to repaint.
    QCOMPARE(yields, inserted.size());
    // Progress starts at 0, ends at 99 and never falls; equal positions in a row are allowed.
    QCOMPARE(positions.first(), 0);
    QCOMPARE(positions.last(), 99);
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
}

void TestFileListModel::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    // Numbers inside names compare by value: plain text order would put mail10 before mail2,
    // because "1" sorts before "2". The folder plays no part, so /z/Alpha.eml comes first.
    QTest::newRow("File Name: mail2 before mail10, case ignored")
        << int(FileListModel::NameColumn)
        << QStringList{"/z/Alpha.eml", "/A/B/c.eml", "/A/d.eml", "/A/mail2.eml", "/A/mail10.eml"};
    // Sorting by folder first would put the files of "/A/" ahead of those in "/A/B/". As one text,
    // "/A/B/c.eml" precedes "/A/d.eml" because B sorts before d.
    QTest::newRow("Directory: folder and name as one text")
        << int(FileListModel::DirectoryColumn)
        << QStringList{"/A/B/c.eml", "/A/d.eml", "/A/mail2.eml", "/A/mail10.eml", "/z/Alpha.eml"};
}

void TestFileListModel::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    FileListModel model;
    model.appendPaths({QStringLiteral("/A/mail10.eml"), QStringLiteral("/A/d.eml"),
                       QStringLiteral("/z/Alpha.eml"), QStringLiteral("/A/mail2.eml"),
                       QStringLiteral("/A/B/c.eml")});
    model.sort(column);
    QCOMPARE(model.fullPaths(), expected);
    model.sort(column); // a second click sorts the same way again
    QCOMPARE(model.fullPaths(), expected);
    model.appendPaths({QStringLiteral("/0.eml")}); // later entries go to the end
    QCOMPARE(model.fullPath(5), QStringLiteral("/0.eml"));
}

void TestFileListModel::sortKeepsSelection()
{
    FileListModel model;
    model.appendPaths(
        {QStringLiteral("/m/c.eml"), QStringLiteral("/m/a.eml"), QStringLiteral("/m/b.eml")});
    // A selection holds persistent indexes, which the sort has to carry along. c.eml is selected
    // at row 0 and moves to row 2; if the indexes were not updated, the selection would end up on
    // a.eml.
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model.sort(FileListModel::NameColumn);
    QCOMPARE(selection.selectedRows().size(), 1);
    QCOMPARE(selection.selectedRows().first().row(), 2);
}

void TestFileListModel::removeSelected_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("none") << 5 << QList<int>();
    QTest::newRow("one run") << 5 << QList<int>{1, 2, 3};
    // Row numbers refer to the list before the removal and come in no order. Taking out 0 first
    // would shift old row 3 to 2, yet entries 1, 2 and 4 must remain.
    QTest::newRow("scattered, unordered") << 6 << QList<int>{5, 0, 3};
    // Every even row from 0 to 398 makes 200 runs of one row each, with no two rows adjacent.
    QList<int> everyOther;
    for (int i = 0; i < 400; i += 2)
        everyOther << i;
    QTest::newRow("many runs") << 400 << everyOther;
}

void TestFileListModel::removeSelected()
{
    QFETCH(int, count);
    QFETCH(QList<int>, rows);
    FileListModel model;
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/m/%1.eml").arg(i);
    model.appendPaths(paths);
    QStringList kept;
    for (int i = 0; i < count; ++i) {
        if (!rows.contains(i))
            kept << paths[i];
    }
    model.removeEntries(rows);
    QCOMPARE(model.fullPaths(), kept);
}

void TestFileListModel::clearRemovesAll()
{
    FileListModel model;
    model.appendPaths({QStringLiteral("/m/a.eml")});
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestFileListModel::captionsCanBeReplaced()
{
    FileListModel model;
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("File Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Directory"));
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    // The role is left at its default, Qt::EditRole, yet the new caption must be read back under
    // Qt::DisplayRole.
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Verzeichnis")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Verzeichnis"));
    // Only horizontal sections 0 and 1 have captions; other requests are refused with false.
    QVERIFY(!model.setHeaderData(2, Qt::Horizontal, QStringLiteral("x")));
    QVERIFY(!model.setHeaderData(0, Qt::Vertical, QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"
