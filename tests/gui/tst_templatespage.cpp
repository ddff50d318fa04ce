/*
 * Drives the templates page inside a real MainWindow with simulated mouse and key events, then
 * checks the model, the view and the default list file. The settings live in memory and the file
 * dialog is answered from a script, so no test waits for a person. Each test calls open() first,
 * since the helpers look up their widgets in m_window, and most then fill the list with
 * addThree(). The backends belong to the fixture and not to the window, so a second open() within
 * one test acts as a restart of the program.
 */
#include "common/AppInfo.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "ScriptedPrompter.h"
#include "templates/TemplateListModel.h"
#include "TemplatesPage.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

// The "2 - TEMPLATEs" page: adding, check marks, moves, renaming and the default list.
class TestTemplatesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void addAppendsSortedIgnoringCase();
    void checkBoxesKeepAtMostOneChecked();
    void selectingChecks();
    void upAndDownMoveTheCheckWithTheEntry_data();
    void upAndDownMoveTheCheckWithTheEntry();
    void renameKeepsThePath();
    void defaultListSurvivesARestart();
    void defaultListOffIsNeitherReadNorWritten();
    void runLocksTheList();

private:
    std::unique_ptr<MainWindow> open();
    // Finds a widget by its object name. It needs an open window, and gives null when no child has
    // that name and type; the helpers below use the result unchecked.
    template <typename T> T *control(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    TemplateListModel &model() const
    {
        return control<TemplatesPage>("TabTemplates")->templateList();
    }
    QTableView *view() const { return control<QTableView>("ListViewTemplates"); }
    void click(const char *button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    void clickRow(int row);
    void clickCheckBox(int row);
    QList<bool> checks() const;
    void addThree();

    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    // Declared last, so it is destroyed before the backends and the prompter that were passed to
    // it.
    std::unique_ptr<MainWindow> m_window;
};

// QtTest runs this before each test function and each data row. Fresh user settings, an empty
// script and no list file keep one test's leftovers out of the next.
void TestTemplatesPage::init()
{
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    QFile::remove(AppInfo::defaultTemplateListFile());
}

// Destroys the window here, before the next init() replaces the settings and the prompter it was
// given.
void TestTemplatesPage::cleanup()
{
    m_window.reset();
}

// Makes a window on the fixture's backends and brings the templates page to the front. Returns
// null if the window does not appear in time, which is why the tests check m_window before going
// on.
std::unique_ptr<MainWindow> TestTemplatesPage::open()
{
    auto window =
        std::make_unique<MainWindow>(MainWindow::Services{m_machine, m_user, m_prompter, {}});
    window->show();
    // Index 1 is the second page. It has to be the visible one, or the view would have no usable
    // cell positions for the simulated clicks.
    window->findChild<QWidget *>(QStringLiteral("PageControl1"))->setProperty("currentIndex", 1);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestTemplatesPage::clickRow(int row)
{
    // Column 1 keeps the click clear of the check box, which sits in column 0. visualRect() gives
    // viewport coordinates, so the click goes to the viewport and not to the view.
    const QRect cell = view()->visualRect(view()->model()->index(row, 1));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
}

// Asks the style where it draws the check box within the cell, so the click lands on the box under
// whichever style is active.
void TestTemplatesPage::clickCheckBox(int row)
{
    QStyleOptionViewItem option;
    option.initFrom(view());
    option.rect = view()->visualRect(view()->model()->index(row, 0));
    // Without this feature flag the style reserves no place for a check box in the item.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, box.center());
}

QList<bool> TestTemplatesPage::checks() const
{
    QList<bool> result;
    for (const TemplateEntry &entry : model().entries())
        result << entry.checked;
    return result;
}

// Adds three files through the button, handed over out of order as b, C, A. The page sorts them to
// A.txt, b.txt, C.txt, so the tests can rely on rows 0, 1 and 2; a case-sensitive sort would put C
// before b.
void TestTemplatesPage::addThree()
{
    // Queued before the click, because the prompter is asked while the click is being handled.
    m_prompter.expectOpenFiles(
        {QStringLiteral("/t/b.txt"), QStringLiteral("/t/C.txt"), QStringLiteral("/t/A.txt")});
    click("AddTemplates");
}

void TestTemplatesPage::addAppendsSortedIgnoringCase()
{
    m_window = open();
    QVERIFY(m_window);
    // An entry that is already there and sorts last by name: it must stay at row 0, as only the
    // newly added files are sorted among themselves.
    model().appendPaths({QStringLiteral("/first/z.txt")});
    addThree();
    QVERIFY(m_prompter.allAnswered());
    const Prompter::OpenFilesRequest &request = m_prompter.lastOpenFilesRequest();
    QCOMPARE(request.title, QStringLiteral("Load Template files ..."));
    QCOMPARE(request.filters.first(), QStringLiteral("Template files (*.txt)"));
    QCOMPARE(model().count(), 4);
    QCOMPARE(model().entry(1),
             (TemplateEntry{false, QStringLiteral("A.txt"), QStringLiteral("/t/A.txt")}));
    QCOMPARE(model().entry(2).name, QStringLiteral("b.txt"));
    QCOMPARE(model().entry(3).name, QStringLiteral("C.txt"));
    // The folder of the chosen files is remembered in the settings.
    QCOMPARE(m_window->settings().AddTemplatePath, QStringLiteral("/t"));
    QCOMPARE(view()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Template Name"));
}

void TestTemplatesPage::checkBoxesKeepAtMostOneChecked()
{
    m_window = open();
    QVERIFY(m_window);
    addThree();
    clickCheckBox(0);
    QCOMPARE(checks(), (QList<bool>{true, false, false}));
    // Checking row 2 has to clear row 0.
    clickCheckBox(2);
    QCOMPARE(checks(), (QList<bool>{false, false, true}));
    clickCheckBox(2); // unchecking the only checked entry leaves none
    QCOMPARE(checks(), (QList<bool>{false, false, false}));
    QVERIFY(model().checkedPaths().isEmpty());
}

void TestTemplatesPage::selectingChecks()
{
    m_window = open();
    QVERIFY(m_window);
    addThree();
    // The click misses the check box, so the check mark must come from selecting the row.
    clickRow(1);
    QCOMPARE(checks(), (QList<bool>{false, true, false}));
    QCOMPARE(model().checkedPaths(), QStringList{QStringLiteral("/t/b.txt")});
}

// Each row gives the entry to click, the button to press, the expected order of names and the row
// that must be selected and checked afterwards.
void TestTemplatesPage::upAndDownMoveTheCheckWithTheEntry_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");
    // From A, b, C, moving row 1 up gives b, A, C, with b.txt still checked, now at row 0.
    QTest::newRow("up") << 1 << QByteArray("ButtonUp") << QStringList{"b.txt", "A.txt", "C.txt"}
                        << 0;
    QTest::newRow("down") << 1 << QByteArray("ButtonDown") << QStringList{"A.txt", "C.txt", "b.txt"}
                          << 2;
    // At either end of the list the order, the selection and the check mark stay as they were.
    QTest::newRow("up on the first")
        << 0 << QByteArray("ButtonUp") << QStringList{"A.txt", "b.txt", "C.txt"} << 0;
    QTest::newRow("down on the last")
        << 2 << QByteArray("ButtonDown") << QStringList{"A.txt", "b.txt", "C.txt"} << 2;
}

void TestTemplatesPage::upAndDownMoveTheCheckWithTheEntry()
{
    QFETCH(int, row);
    QFETCH(QByteArray, button);
    QFETCH(QStringList, order);
    QFETCH(int, selected);
    m_window = open();
    QVERIFY(m_window);
    addThree();
    clickRow(row);
    // Takes the focus away from the view first, so the last check proves that the page gives it
    // back after the move.
    control<QPushButton>(button.constData())->setFocus();
    click(button.constData());
    QStringList names;
    for (const TemplateEntry &entry : model().entries())
        names << entry.name;
    QCOMPARE(names, order);
    // Exactly one entry may be checked, the one that was moved.
    QList<bool> expected{false, false, false};
    expected[selected] = true;
    QCOMPARE(checks(), expected);
    QCOMPARE(view()->selectionModel()->selectedRows().first().row(), selected);
    QVERIFY(view()->hasFocus());
}

void TestTemplatesPage::renameKeepsThePath()
{
    m_window = open();
    QVERIFY(m_window);
    addThree();
    click("RenameTemplate"); // no selection: nothing happens
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    clickRow(1);
    click("RenameTemplate");
    QLineEdit *editor = nullptr;
    // The editor may get the focus only after some events have run, so this polls. The assignment
    // inside the macro keeps the pointer for the lines below.
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    // With the old name selected, typing replaces it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Orders"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate may commit the text in a later pass of the event loop, so the new name is
    // polled for too.
    QTRY_COMPARE(model().entry(1).name, QStringLiteral("Orders"));
    QCOMPARE(model().entry(1).path, QStringLiteral("/t/b.txt"));
    QCOMPARE(model().checkedPaths(), QStringList{QStringLiteral("/t/b.txt")});
}

void TestTemplatesPage::defaultListSurvivesARestart()
{
    m_window = open();
    QVERIFY(m_window);
    // Clicks near the left edge, where the indicator is: a check box may be wider than its label,
    // and a click on the empty part would not toggle it.
    QTest::mouseClick(control<QCheckBox>("JvCheckBoxDefault"), Qt::LeftButton, {},
                      QPoint(5, control<QCheckBox>("JvCheckBoxDefault")->height() / 2));
    QVERIFY(m_window->settings().TemplateListDefault);
    addThree();
    clickRow(2);
    // The window is closed and destroyed before the file is read, as at the end of the program.
    QVERIFY(m_window->close());
    m_window.reset();
    QFile file(AppInfo::defaultTemplateListFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two lines per entry, the name and then the path, each ended by CR LF. The check mark is not
    // stored, so C.txt, checked above, comes back unchecked below.
    QCOMPARE(file.readAll(),
             QByteArray("A.txt\r\n/t/A.txt\r\nb.txt\r\n/t/b.txt\r\nC.txt\r\n/t/C.txt\r\n"));

    m_window = open();
    QVERIFY(m_window);
    QVERIFY(control<QCheckBox>("JvCheckBoxDefault")->isChecked());
    QCOMPARE(model().count(), 3);
    QCOMPARE(model().entry(2),
             (TemplateEntry{false, QStringLiteral("C.txt"), QStringLiteral("/t/C.txt")}));
    QCOMPARE(checks(), (QList<bool>{false, false, false}));
}

void TestTemplatesPage::defaultListOffIsNeitherReadNorWritten()
{
    const QByteArray earlier("Old\r\n/old.txt\r\n");
    {
        // The inner scope closes the file, and so flushes it, before the window opens.
        QFile file(AppInfo::defaultTemplateListFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    m_window = open();
    QVERIFY(m_window);
    QCOMPARE(model().count(), 0);
    // Gives the window a list it could write, so that the unchanged file below means something.
    addThree();
    QVERIFY(m_window->close());
    QFile file(AppInfo::defaultTemplateListFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
}

void TestTemplatesPage::runLocksTheList()
{
    m_window = open();
    QVERIFY(m_window);
    auto *page = control<TemplatesPage>("TabTemplates");
    page->setRunActive(true);
    // The name goes into the failure message, to tell which button stayed enabled.
    for (const char *name : {"AddTemplates", "RenameTemplate", "RemoveTemplates", "ClearTemplates",
                             "ButtonUp", "ButtonDown"})
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);
    QVERIFY(!view()->isEnabled());
    page->setRunActive(false);
    QVERIFY(control<QPushButton>("ButtonUp")->isEnabled());
    QVERIFY(view()->isEnabled());
}

QTEST_MAIN(TestTemplatesPage)
#include "tst_templatespage.moc"
