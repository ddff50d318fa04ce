/*
 * Drives a real MainWindow with button clicks, key presses, synthetic drag events and start-up
 * arguments, then checks the file list, its count label, the saved settings and the prompts shown.
 * Before each test function, and before each data row, init() builds a fresh folder tree and
 * empties the user settings and the prompter. A test then seeds m_user if it needs saved settings,
 * calls open(), and acts on widgets found by object name. Answers and expected messages have to be
 * queued in the prompter before the action that raises them. Results of a drop are polled for,
 * while results of a click are compared at once.
 */
#include "common/AppInfo.h"
#include "FilesPage.h"
#include "grid/ResultGrid.h"
#include "input/FileListModel.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "ScriptedPrompter.h"

#include <memory>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The "1 - FILES" page and the drops on the main window, driven through the real window.
class TestFilesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void addFilesSortsNaturally();
    void cancelledDialogAddsNothing();
    void addFolder_data();
    void addFolder();
    void oldStylePickerRemembersOnlySubFolders();
    void filterIndexThatNamesNoChoice();
    void removeSelectedAndClear();
    void columnClickSorts();
    void drops_data();
    void drops();
    void twoColumnListDropAppendsGridRows();
    void unreadableListDropIsReported();
    void runLocksTheList();
    void startupArguments();
    void passwordsInAddressesAreLeftOut();

private:
    std::unique_ptr<MainWindow> open(const QStringList &arguments = {});
    // Searches the window's whole widget tree by type and object name. It gives null when nothing
    // matches and the tests use the result directly, so the names passed here must stay equal to
    // the object names set in the window.
    template <typename T> T *control(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Without `bytes` the file is created empty, which is enough for tests that only look at names
    // and extensions.
    void write(const QString &relative, const QByteArray &bytes = {});
    QStringList listed() const;
    QString countLabel() const { return control<QLabel>("LabelFiles")->text(); }
    // Sends a drag and a drop of `paths` to the window; true when the drag was accepted.
    bool drop(const QStringList &paths);

    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared last, so it is destroyed first, while the folder, the prompter and the settings it
    // was opened with still exist.
    std::unique_ptr<MainWindow> m_window;
};

void TestFilesPage::init()
{
    // The old window goes before anything else is replaced, so whatever it stores on its way out
    // cannot land in the emptied settings of the next test.
    m_window.reset();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    // Replacing the pointer also deletes the previous test's folder and everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    // Each name has a purpose: mail10 and mail2 tell natural order from plain text order,
    // Notes.TXT has an upper-case extension, README has no dot, and Sub/Deeper shows that a search
    // goes down more than one level.
    for (const char *name :
         {"Mail/mail10.eml", "Mail/mail2.eml", "Mail/Notes.TXT", "Mail/report.pdf", "Mail/README",
          "Mail/Sub/deep.msg", "Mail/Sub/Deeper/deepest.eml"})
        write(QString::fromLatin1(name));
    // The second line has a blank on both sides and the text ends with a line break. Tests compare
    // with the bare paths, so the blanks must be stripped and the final break must not add an
    // empty entry.
    write(QStringLiteral("list.bfl"),
          (path(QStringLiteral("Mail/mail10.eml")) + QStringLiteral("\r\n ") +
           path(QStringLiteral("Mail/mail2.eml")) + QStringLiteral(" \r\n"))
              .toUtf8());
    // Five lines for a two-column grid: two full rows, and a third whose second cell has no line.
    write(QStringLiteral("rows.actl"), "Order 1\r\nFirst\r\nOrder 2\r\nSecond\r\nOrder 3\r\n");
}

// Failure is reported as null because QVERIFY expands to a plain `return;`, which cannot compile
// in a function that returns a value. Each test therefore checks m_window itself right after the
// call.
std::unique_ptr<MainWindow> TestFilesPage::open(const QStringList &arguments)
{
    auto window = std::make_unique<MainWindow>(
        MainWindow::Services{m_machine, m_user, m_prompter, arguments});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestFilesPage::write(const QString &relative, const QByteArray &bytes)
{
    // QFile does not create missing folders, so the parent chain has to exist before the file is
    // opened.
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    // On failure this leaves only write(): the test is marked as failed, but the caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile destructor flushes and closes, so the bytes are on disk when the function returns.
    file.write(bytes);
}

// Gives the paths in the order the model holds them, so an exact comparison also checks the
// sorting.
QStringList TestFilesPage::listed() const
{
    return control<FilesPage>("TabList")->fileList().fullPaths();
}

// A refused drag ends here without a drop event, as it would with a real mouse. A result of true
// says nothing about the list yet; callers wait for the outcome with the QTRY_ macros.
bool TestFilesPage::drop(const QStringList &paths)
{
    // Both events keep only a pointer to this object, so it has to outlive the two sendEvent()
    // calls.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropEvent(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &dropEvent);
    return true;
}

void TestFilesPage::addFilesSortsNaturally()
{
    m_window = open();
    QVERIFY(m_window);
    const QStringList chosen{path(QStringLiteral("Mail/mail10.eml")),
                             path(QStringLiteral("Mail/mail2.eml"))};
    m_prompter.expectOpenFiles(chosen);
    // The second answer holds only mail10, which is already listed by then. The list therefore
    // goes from mail2, mail10 to mail2, mail10, mail10.
    m_prompter.expectOpenFiles(chosen.mid(0, 1));
    QTest::mouseClick(control<QPushButton>("AddBtn"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("AddBtn"), Qt::LeftButton);
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(listed(), (QStringList{chosen[1], chosen[0], chosen[0]})); // duplicates allowed
    QCOMPARE(countLabel(), QStringLiteral("Files: 3"));
    QCOMPARE(m_window->settings().AddFilePath, path(QStringLiteral("Mail")));
    const Prompter::OpenFilesRequest &request = m_prompter.lastOpenFilesRequest();
    QCOMPARE(request.title, QStringLiteral("Load e-mail files ..."));
    // This is the second dialog's request: it opens in the folder that the first choice left in
    // AddFilePath.
    QCOMPARE(request.folder, path(QStringLiteral("Mail")));
    QCOMPARE(request.filters.first(), QStringLiteral("E-mail files (*.eml *.msg *.txt)"));
    auto *view = control<QTableView>("ListView1");
    QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("mail2.eml"));
    QCOMPARE(view->model()->index(0, 1).data().toString(), path(QStringLiteral("Mail/")));
    QVERIFY(!view->selectionModel()->hasSelection());
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
}

void TestFilesPage::cancelledDialogAddsNothing()
{
    m_window = open();
    QVERIFY(m_window);
    const QString before = m_window->settings().AddFilePath;
    // An empty list of files stands for a cancelled dialog. The remembered folder must survive it,
    // hence the copy taken before the click.
    m_prompter.expectOpenFiles({});
    QTest::mouseClick(control<QPushButton>("AddBtn"), Qt::LeftButton);
    QVERIFY(listed().isEmpty());
    QCOMPARE(countLabel(), QStringLiteral("Files: 0"));
    QCOMPARE(m_window->settings().AddFilePath, before);
}

// The `filter` column is the index of the picker's file type choice: 0 takes the e-mail
// extensions, 1 takes all files. README appears in no row, because even the second choice wants a
// dot in the name.
void TestFilesPage::addFolder_data()
{
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("files"); // in any order
    QTest::newRow("e-mail files, this folder only")
        << false << 0 << QStringList{"Mail/mail10.eml", "Mail/mail2.eml", "Mail/Notes.TXT"};
    QTest::newRow("e-mail files with sub-folders")
        << true << 0
        << QStringList{"Mail/mail10.eml", "Mail/mail2.eml", "Mail/Notes.TXT", "Mail/Sub/deep.msg",
                       "Mail/Sub/Deeper/deepest.eml"};
    QTest::newRow("all files: only names with a dot")
        << false << 1
        << QStringList{"Mail/mail10.eml", "Mail/mail2.eml", "Mail/Notes.TXT", "Mail/report.pdf"};
}

void TestFilesPage::addFolder()
{
    QFETCH(bool, subFolders);
    QFETCH(int, filter);
    QFETCH(QStringList, files);
    // The stored folder differs from the one picked in every row, so the checks can tell the
    // preset handed to the picker (Mail/Sub) from the value saved afterwards (Mail).
    m_user.set(QStringLiteral("AddFolderPath"), path(QStringLiteral("Mail/Sub")));
    m_user.set(QStringLiteral("AddFolderIndex"), 1);
    m_user.set(QStringLiteral("SubFolder"), true);
    m_window = open();
    QVERIFY(m_window);
    m_prompter.expectFolderPick(
        Prompter::FolderPick{path(QStringLiteral("Mail")), filter, subFolders});
    QTest::mouseClick(control<QPushButton>("AddFolderBtn"), Qt::LeftButton);
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(m_prompter.lastFolderPicker(), Prompter::FolderPicker::Tree);
    QCOMPARE(m_prompter.lastFolderPreset().folder, path(QStringLiteral("Mail/Sub")));
    QCOMPARE(m_prompter.lastFolderPreset().filterIndex, 1);
    QVERIFY(m_prompter.lastFolderPreset().includeSubFolders);

    QStringList expected;
    for (const QString &file : files)
        expected << path(file);
    QStringList found = listed();
    // Sets make the comparison independent of order but would hide a file listed twice; the size
    // check after it catches that.
    QCOMPARE(QSet<QString>(found.begin(), found.end()),
             QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(found.size(), expected.size());
    QCOMPARE(countLabel(), QStringLiteral("Files: %1").arg(expected.size()));
    QCOMPARE(m_window->settings().AddFolderPath, path(QStringLiteral("Mail")));
    QCOMPARE(m_window->settings().AddFolderIndex, filter);
    QCOMPARE(m_window->settings().SubFolder, subFolders);
    // The wait label, the progress bar and the current path are shown for the search only, and
    // must be gone or blank once it ends.
    QVERIFY(!control<QLabel>("LabelWait")->isVisible());
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
    QCOMPARE(control<QLabel>("LabelPath")->text(), QString());
}

void TestFilesPage::oldStylePickerRemembersOnlySubFolders()
{
    m_user.set(QStringLiteral("AddFolderPath"), path(QStringLiteral("elsewhere")));
    m_user.set(QStringLiteral("AddFolderIndex"), 1);
    m_window = open();
    QVERIFY(m_window);
    m_prompter.expectFolderPick(Prompter::FolderPick{path(QStringLiteral("Mail/Sub")), 0, true});
    QTest::mouseClick(control<QPushButton>("AddFolderBtnOld"), Qt::LeftButton);
    QCOMPARE(m_prompter.lastFolderPicker(), Prompter::FolderPicker::Field);
    // The stored folder and filter index are not offered to this picker: it starts with an empty
    // folder and index 0, although m_user holds "elsewhere" and 1.
    QCOMPARE(m_prompter.lastFolderPreset().folder, QString());
    QCOMPARE(m_prompter.lastFolderPreset().filterIndex, 0);
    // deep.msg and Deeper/deepest.eml, the second found only because the pick includes
    // sub-folders.
    QCOMPARE(listed().size(), 2);
    QVERIFY(m_window->settings().SubFolder);
    // Folder and filter index keep their seeded values although the pick was Mail/Sub with index
    // 0; of the three, just the sub-folder choice is written back.
    QCOMPARE(m_window->settings().AddFolderPath, path(QStringLiteral("elsewhere")));
    QCOMPARE(m_window->settings().AddFolderIndex, 1);
}

void TestFilesPage::filterIndexThatNamesNoChoice()
{
    m_user.set(QStringLiteral("AddFolderIndex"), 5);
    m_window = open();
    QVERIFY(m_window);
    m_prompter.expectFolderPick(Prompter::FolderPick{path(QStringLiteral("Mail")), -1, false});
    QTest::mouseClick(control<QPushButton>("AddFolderBtn"), Qt::LeftButton);
    // An index outside the choices reaches the picker unchanged, neither clamped nor reset. The
    // same holds for the -1 picked here, which acts as the all-files choice and is saved as it is.
    QCOMPARE(m_prompter.lastFolderPreset().filterIndex, 5);
    QCOMPARE(listed().size(), 4); // "*.*": report.pdf too, README not
    QCOMPARE(m_window->settings().AddFolderIndex, -1);
}

void TestFilesPage::removeSelectedAndClear()
{
    m_window = open();
    QVERIFY(m_window);
    auto &files = control<FilesPage>("TabList")->fileList();
    // The paths go straight into the model and need not exist on disk.
    files.appendPaths({QStringLiteral("/m/a.eml"), QStringLiteral("/m/b.eml"),
                       QStringLiteral("/m/c.eml"), QStringLiteral("/m/d.eml")});
    auto *view = control<QTableView>("ListView1");
    // Nothing is selected yet, so this click must leave all four entries alone.
    QTest::mouseClick(control<QPushButton>("RemoveBtn"), Qt::LeftButton);
    QCOMPARE(listed().size(), 4);
    QCOMPARE(countLabel(), QStringLiteral("Files: 4"));
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 0 and 2 are deliberately not adjacent. Once row 0 is gone, c.eml moves from row 2 to
    // row 1, so a removal that ignored the shift would take d.eml instead; b.eml and d.eml must
    // remain.
    view->selectionModel()->select(view->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(control<QPushButton>("RemoveBtn"), Qt::LeftButton);
    QCOMPARE(listed(), (QStringList{QStringLiteral("/m/b.eml"), QStringLiteral("/m/d.eml")}));
    QCOMPARE(countLabel(), QStringLiteral("Files: 2"));
    // The Delete key removes the selected files too, while the list has the focus.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A widget gets the keyboard focus only while its window is active, which is why the
    // activation is awaited first.
    view->setFocus();
    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(listed(), (QStringList{QStringLiteral("/m/b.eml")}));
    QCOMPARE(countLabel(), QStringLiteral("Files: 1"));
    QTest::mouseClick(control<QPushButton>("ClearBtn"), Qt::LeftButton);
    QVERIFY(listed().isEmpty());
    QCOMPARE(countLabel(), QStringLiteral("Files: 0"));
}

void TestFilesPage::columnClickSorts()
{
    m_window = open();
    QVERIFY(m_window);
    control<FilesPage>("TabList")->fileList().appendPaths(
        {QStringLiteral("/A/d.eml"), QStringLiteral("/A/B/c.eml"), QStringLiteral("/A/a.eml")});
    QHeaderView *header = control<QTableView>("ListView1")->horizontalHeader();
    // The click goes to the viewport, since that is the widget in which a header view receives its
    // mouse events. The five pixels keep it off the section's left edge.
    const auto clickSection = [header](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    // Column 1 sorts by the whole path without regard to case: after "/A/" come a, B, d. Comparing
    // folders alone would keep the two files of /A together, and a case-sensitive order would put
    // B first.
    clickSection(1);
    QCOMPARE(listed(), (QStringList{QStringLiteral("/A/a.eml"), QStringLiteral("/A/B/c.eml"),
                                    QStringLiteral("/A/d.eml")}));
    // Column 0 sorts by file name: a, c, d, which here gives the same sequence.
    clickSection(0);
    QCOMPARE(listed(), (QStringList{QStringLiteral("/A/a.eml"), QStringLiteral("/A/B/c.eml"),
                                    QStringLiteral("/A/d.eml")}));
    clickSection(0); // always ascending
    QCOMPARE(listed().first(), QStringLiteral("/A/a.eml"));
}

// The position of a batch list among the dropped paths matters: list.bfl discards Notes.TXT when
// that comes before it, but keeps it when it follows. The expected lists are in final order,
// because drops() compares them exactly.
void TestFilesPage::drops_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("e-mail then batch list: only the list's lines")
        << QStringList{"Mail/Notes.TXT", "list.bfl"}
        << QStringList{"Mail/mail2.eml", "Mail/mail10.eml"};
    QTest::newRow("batch list then e-mail: all, sorted together")
        << QStringList{"list.bfl", "Mail/Notes.TXT"}
        << QStringList{"Mail/mail2.eml", "Mail/mail10.eml", "Mail/Notes.TXT"};
    // README is dropped by name and still left out for want of a dot. Ignoring case, "deep.msg"
    // precedes "Deeper" because "." sorts before "e".
    QTest::newRow("folder: every dotted name, all sub-folders, natural order")
        << QStringList{"Mail/Sub", "Mail/README"}
        << QStringList{"Mail/Sub/deep.msg", "Mail/Sub/Deeper/deepest.eml"};
}

void TestFilesPage::drops()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, expected);
    m_window = open();
    QVERIFY(m_window);
    QStringList paths;
    for (const QString &item : dropped)
        paths << path(item);
    QVERIFY(drop(paths));
    QStringList expectedPaths;
    for (const QString &item : expected)
        expectedPaths << path(item);
    QTRY_COMPARE(listed(), expectedPaths);
    QCOMPARE(countLabel(), QStringLiteral("Files: %1").arg(expected.size()));
}

void TestFilesPage::twoColumnListDropAppendsGridRows()
{
    m_window = open();
    QVERIFY(m_window);
    ResultGrid &grid = m_window->resultGrid();
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.addColumn(QStringLiteral("From"), 100);
    grid.appendRow({QStringLiteral("a.eml"), QStringLiteral("x@example.com")});
    QVERIFY(drop({path(QStringLiteral("Mail/mail2.eml")), path(QStringLiteral("rows.actl"))}));
    // One row was there and the file adds three, so the new ones are rows 1 to 3. The fifth line,
    // "Order 3", has no partner and leaves cell (3, 1) empty.
    QTRY_COMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.columnCount(), 2);
    QCOMPARE(grid.cell(1, 0), QStringLiteral("Order 1"));
    QCOMPARE(grid.cell(2, 1), QStringLiteral("Second"));
    QCOMPARE(grid.cell(3, 0), QStringLiteral("Order 3"));
    QCOMPARE(grid.cell(3, 1), QString());
    // The message file dropped ahead of the .actl file is not added to the file list.
    QVERIFY(listed().isEmpty());
    // The parsing page counts the rows it now shows.
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LabelFilesPars"))->text(),
             QStringLiteral("Files: 4"));
}

void TestFilesPage::unreadableListDropIsReported()
{
    m_window = open();
    QVERIFY(m_window);
    // Opens, but reading fails (also for root): the process's own memory image.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path(QStringLiteral("broken.bfl"))));
    m_prompter.expectError(QStringLiteral("Cannot open file \"") +
                           path(QStringLiteral("broken.bfl")));
    QVERIFY(drop({path(QStringLiteral("Mail/mail2.eml")), path(QStringLiteral("broken.bfl"))}));
    QTRY_VERIFY(m_prompter.allAnswered());
    // mail2.eml came before the list in the same drop and is not added either, even though the
    // list could not be read.
    QVERIFY(listed().isEmpty());
}

void TestFilesPage::runLocksTheList()
{
    m_window = open();
    QVERIFY(m_window);
    auto *page = control<FilesPage>("TabList");
    page->setRunActive(true);
    for (const char *name : {"AddBtn", "AddFolderBtn", "AddFolderBtnOld", "RemoveBtn", "ClearBtn"})
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);
    // During a run the drag itself is refused, so no drop event is sent at all.
    QVERIFY(!drop({path(QStringLiteral("Mail/mail2.eml"))}));
    page->setRunActive(false);
    QVERIFY(control<QPushButton>("AddBtn")->isEnabled());
    QVERIFY(drop({path(QStringLiteral("Mail/mail2.eml"))}));
    QTRY_COMPARE(listed().size(), 1);
}

void TestFilesPage::startupArguments()
{
    m_window = open({path(QStringLiteral("Mail/Sub")), path(QStringLiteral("Mail/Notes.TXT")),
                     path(QStringLiteral("Mail/report.pdf")),
                     QStringLiteral("/inputfile=") + path(QStringLiteral("list.bfl"))});
    QVERIFY(m_window);
    // Two entries come from list.bfl, one is Notes.TXT and two come from Mail/Sub; report.pdf is
    // left out. Unlike in a drop, the batch list given last does not discard the paths before it.
    // The list is already complete when open() returns, so no polling is needed.
    QCOMPARE(listed(), (QStringList{path(QStringLiteral("Mail/mail2.eml")),
                                    path(QStringLiteral("Mail/mail10.eml")),
                                    path(QStringLiteral("Mail/Notes.TXT")),
                                    path(QStringLiteral("Mail/Sub/deep.msg")),
                                    path(QStringLiteral("Mail/Sub/Deeper/deepest.eml"))}));
    QCOMPARE(countLabel(), QStringLiteral("Files: 5"));
}

// A password written into a start-up argument or a batch list's line is left out of the entry
// (the user is told), and neither the list, the settings nor any file of the program keeps it.
void TestFilesPage::passwordsInAddressesAreLeftOut()
{
    const QString secret = QStringLiteral("hunter2");
    // This line has no line break at its end and must still be read as an entry.
    write(QStringLiteral("mailboxes.bfl"),
          "imap://u:" + secret.toUtf8() + "@127.0.0.1:1143/Orders");
    // The password contains an unescaped slash. Code that took the first slash as the end of the
    // host part would miss the "@" and leave the rest of the password in the entry.
    write(QStringLiteral("message.bfl"),
          "imaps://a:p/" + secret.toUtf8() + "@mail.example.com/INBOX;UID=4\r\n");
    const QString inbox = QStringLiteral("imaps://tester@mail.example.com/INBOX");
    const QString orders = QStringLiteral("imap://u@127.0.0.1:1143/Orders");
    // Queued before open(), because the message is raised while the window starts up. One message
    // covers both entries, and the check below accepts them in either order.
    m_prompter.expectMessage(QStringLiteral("it was left out of these entries"));
    m_window = open(
        {QStringLiteral("imaps://tester:") + secret + QStringLiteral("@mail.example.com/INBOX"),
         QStringLiteral("/inputfile=") + path(QStringLiteral("mailboxes.bfl"))});
    QVERIFY(m_window);
    QVERIFY(m_prompter.allAnswered());
    QVERIFY(m_prompter.prompts().last().text.endsWith(orders + QStringLiteral("\r\n") + inbox) ||
            m_prompter.prompts().last().text.endsWith(inbox + QStringLiteral("\r\n") + orders));
    const QString message = QStringLiteral("imaps://a@mail.example.com/INBOX;UID=4");
    m_prompter.expectMessage(message);
    QVERIFY(drop({path(QStringLiteral("message.bfl"))}));
    QTRY_VERIFY(m_prompter.allAnswered());
    QTRY_COMPARE(listed().size(), 3);
    QVERIFY(listed().contains(inbox) && listed().contains(orders) && listed().contains(message));

    const QAbstractItemModel *shown = control<QTableView>("ListView1")->model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        for (int column = 0; column < shown->columnCount(); ++column) {
            // Tooltips are searched as well, since they can hold text that the cell itself does
            // not show.
            for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                QVERIFY(!shown->index(row, column).data(role).toString().contains(secret));
        }
    }
    for (const QString &text : m_prompter.texts(ScriptedPrompter::Kind::Message))
        QVERIFY2(!text.contains(secret), qPrintable(text));
    // Closing and destroying the window first means that anything it saves on exit is already in
    // m_user and on disk when the searches below run.
    m_window->close();
    m_window.reset();
    for (auto it = m_user.values().constBegin(); it != m_user.values().constEnd(); ++it)
        QVERIFY2(!it.value().toString().contains(secret), qPrintable(it.key()));
    // Reads every file below the program's two folders as raw bytes, so the password would be
    // found in any kind of file that stores it as plain UTF-8.
    for (const QString &folder : {AppInfo::appDataFolder(), AppInfo::documentsFolder()}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }
}

QTEST_MAIN(TestFilesPage)
#include "tst_filespage.moc"
