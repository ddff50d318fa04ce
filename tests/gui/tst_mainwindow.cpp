/*
 * Checks the main window as a user meets it: where it opens, what it restores and saves, and how
 * its pages and controls are reached. A test puts values into m_user, opens a window on them with
 * open() or openPlaced(), finds controls by object name and compares. Closing the window writes
 * back to the same m_user, so a test can read what was saved or open a second window on it. Stored
 * values and expected prompts must be in place before the step that uses them. Geometry is mostly
 * polled with QTRY macros, because a window manager may apply it late.
 */
#include "common/AppInfo.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "ScriptedPrompter.h"
#include "WindowPlacement.h"

#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStart();
    void savedState_data();
    void savedState();
    void maximisedReturnsToSavedBounds();
    void leftEdgeBeyondDesktopResets();
    void offDesktopElsewhereStays();
    void busyStartDoesNotUseUpTheFrameWait();
    void closeWritesEverythingAndRestartReadsIt();
    void closeBoxAndCloseButtonBothSave();
    void failedSaveIsReportedAndCloseCompletes();
    void wrongTypeIsReportedOnce();
    void extensionRestore_data();
    void extensionRestore();
    void helpButtonShowsHiddenHelpPage();
    void everyCommandIsReachableByTab_data();
    void everyCommandIsReachableByTab();
    void helpPicturesAreOneSize();
    void everyControlExists();

private:
    std::unique_ptr<MainWindow> open();
    // Opens the window and waits until its restored bounds are final, as they are by the time a
    // user moves it: until then the window is put back where it was restored.
    std::unique_ptr<MainWindow> openPlaced();
    template <typename T> T *control(MainWindow &window, const char *name);

    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
};

// Gives each test empty settings and a prompter without expectations. There is no cleanup() to
// check the prompter, so a test that queues a message has to call allAnswered() itself.
void TestMainWindow::init()
{
    m_machine = MemorySettingsBackend();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
}

// Returns null if the window does not appear, since QVERIFY cannot be used in a function that
// returns a value; callers check the pointer first. The window works on the members, not on
// copies, so they can be examined after it has closed.
std::unique_ptr<MainWindow> TestMainWindow::open()
{
    auto window =
        std::make_unique<MainWindow>(MainWindow::Services{m_machine, m_user, m_prompter, {}});
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

std::unique_ptr<MainWindow> TestMainWindow::openPlaced()
{
    auto window = open();
    const auto *placement = window ? window->findChild<WindowPlacement *>() : nullptr;
    // Waits up to 5 seconds. A move made before the placement has settled would be undone, and the
    // test would then read the old position. A missing placement object also ends in null.
    if (!placement || !QTest::qWaitFor([placement] { return placement->isSettled(); }, 5000))
        return nullptr;
    return window;
}

// Gives null when no child has both this name and this type.
template <typename T> T *TestMainWindow::control(MainWindow &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

void TestMainWindow::firstStart()
{
    auto window = open();
    QVERIFY(window);
    // The position and outer size used when nothing is stored. Frame included, as are the sizes in
    // the settings.
    QTRY_COMPARE(window->frameGeometry(), QRect(150, 225, 914, 654));
    QCOMPARE(window->windowState(), Qt::WindowNoState);
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvix ") + AppInfo::versionText());
    // The version text has four parts separated by dots.
    QCOMPARE(AppInfo::versionText().split(QLatin1Char('.')).size(), 4);
    auto *pages = control<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabList"));
    QCOMPARE(control<QLabel>(*window, "LabelFiles")->text(), QStringLiteral("Files: 0"));
    QCOMPARE(control<QLabel>(*window, "LabelFilesPars")->text(), QStringLiteral("Files: 0"));
    QVERIFY(!control<QLabel>(*window, "LabelWait")->isVisible());
    QVERIFY(!control<QProgressBar>(*window, "ProgressBar1")->isVisible());
    QVERIFY(!control<QPushButton>(*window, "StopBtn")->isVisible());
    QVERIFY(control<QPushButton>(*window, "StartBtn")->isEnabled());
    // Both folders must exist once the window has opened.
    QVERIFY(QFileInfo(AppInfo::appDataFolder()).isDir());
    QVERIFY(QFileInfo(AppInfo::documentsFolder()).isDir());
    QVERIFY(m_prompter.prompts().isEmpty());
}

// The stored number is 0 for normal, 1 for minimised and 2 for maximised. A minimised window is
// not reopened minimised, and a number outside that range, such as 9, counts as normal.
void TestMainWindow::savedState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Qt::WindowStates>("expected");
    QTest::newRow("normal") << 0 << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("minimised opens normal") << 1 << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("maximised") << 2 << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("out of range reads as normal") << 9 << Qt::WindowStates(Qt::WindowNoState);
}

void TestMainWindow::savedState()
{
    QFETCH(int, state);
    QFETCH(Qt::WindowStates, expected);
    m_user.set(QStringLiteral("WindowState"), state);
    m_user.set(QStringLiteral("WindowLeft"), 20);
    m_user.set(QStringLiteral("WindowTop"), 30);
    m_user.set(QStringLiteral("WindowWidth"), 700);
    m_user.set(QStringLiteral("WindowHeight"), 500);
    auto window = open();
    QVERIFY(window);
    QTRY_COMPARE(window->windowState(), expected);
    // A maximised window fills the screen, so the saved bounds can be compared only in the normal
    // state; maximisedReturnsToSavedBounds() covers the other case.
    if (expected == Qt::WindowNoState)
        QTRY_COMPARE(window->frameGeometry(), QRect(20, 30, 700, 500));
}

void TestMainWindow::maximisedReturnsToSavedBounds()
{
    // Stored as text on purpose, where savedState() stores a number: both forms have to be
    // understood.
    m_user.set(QStringLiteral("WindowState"), QStringLiteral("2"));
    m_user.set(QStringLiteral("WindowLeft"), 10);
    m_user.set(QStringLiteral("WindowTop"), 40);
    m_user.set(QStringLiteral("WindowWidth"), 640);
    m_user.set(QStringLiteral("WindowHeight"), 480);
    auto window = open();
    QVERIFY(window);
    QTRY_VERIFY(window->isMaximized());
    window->showNormal();
    // The saved outer bounds come back, frame included, no smaller than the window can be.
    QTRY_COMPARE(window->frameGeometry().topLeft(), QPoint(10, 40));
    // minimumSize() leaves the frame out while the saved size includes it, so the frame is added
    // before the two are compared. If minimum and frame came to 600 x 500, the expected size would
    // be 640 x 500.
    const QSize frame = window->frameGeometry().size() - window->size();
    QTRY_COMPARE(window->frameGeometry().size(),
                 QSize(640, 480).expandedTo(window->minimumSize() + frame));
}

void TestMainWindow::leftEdgeBeyondDesktopResets()
{
    const int desktopWidth = QGuiApplication::primaryScreen()->virtualGeometry().width();
    // 50 pixels past the width of the whole desktop, which is the case that sends the window back
    // to the top left corner.
    m_user.set(QStringLiteral("WindowLeft"), desktopWidth + 50);
    m_user.set(QStringLiteral("WindowTop"), 100);
    m_user.set(QStringLiteral("WindowWidth"), 700);
    m_user.set(QStringLiteral("WindowHeight"), 500);
    auto window = open();
    QVERIFY(window);
    // The outer size becomes the former client size.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    // With a frame of 10 x 40, for example, the saved 700 x 500 would come back as an outer size
    // of 690 x 460 at 0, 0.
    QTRY_COMPARE(window->frameGeometry(), QRect(QPoint(0, 0), QSize(700, 500) - frame));
}

// The counterpart of the test above: a window too far to the left or too low keeps its place, and
// only a left edge beyond the desktop resets it.
void TestMainWindow::offDesktopElsewhereStays()
{
    m_user.set(QStringLiteral("WindowLeft"), -300);
    m_user.set(QStringLiteral("WindowTop"), 5000);
    auto window = open();
    QVERIFY(window);
    // Gives an unwanted correction time to happen. Polling would not do, as the checks would pass
    // at once, before the window could be moved.
    QTest::qWait(50);
    // Not moved back onto the desktop (the test platform may shift a window by its frame).
    QVERIFY(window->frameGeometry().left() < 0);
    QCOMPARE(window->frameGeometry().top(), 5000);
}

// A start that keeps the program busy right after the first showing (longer than the wait for the
// frame) must not end the wait before the window manager's events could be read: the frame of a
// busy start was never made exact. A window without a frame makes the wait run out in full.
void TestMainWindow::busyStartDoesNotUseUpTheFrameWait()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    auto *placement = new WindowPlacement(window);
    placement->restore(QRect(100, 80, 600, 400), false);
    window.show();
    // Blocks the thread without handling events for longer than the whole wait. A wait measured
    // simply by the clock from show() would be over when the event loop gets its first turn.
    QThread::msleep(WindowPlacement::kFrameWait + 500);
    QTest::qWait(3 * WindowPlacement::kRecheckInterval);
    // After three recheck intervals of real event handling the placement must still be waiting. It
    // then has to give up by itself, within three times the normal wait, although no frame ever
    // arrives.
    QVERIFY(!placement->isSettled());
    QTRY_VERIFY_WITH_TIMEOUT(placement->isSettled(), 3 * WindowPlacement::kFrameWait);
}

void TestMainWindow::closeWritesEverythingAndRestartReadsIt()
{
    // Kept outside the block below, which destroys the first window before the second one is
    // opened on the same settings.
    QRect bounds;
    {
        auto window = openPlaced();
        QVERIFY(window);
        window->move(33, 44);
        window->resize(800, 560);
        bounds = window->frameGeometry();
        control<QComboBox>(*window, "ComboBox1")->setCurrentIndex(1);
        auto *names = control<QComboBox>(*window, "ComboBoxFileName");
        // The names are chosen for their separators: one holds a comma, one a quotation mark and
        // one neither.
        names->addItems({QStringLiteral("a,b"), QStringLiteral("plain"), QStringLiteral("q\"t")});
        names->setEditText(QStringLiteral("Orders"));
        window->settings().ConfCompleted = false;
        QVERIFY(window->close());
    }
    // Closing writes the complete set of settings, changed or not. A setting added to or removed
    // from the program changes this number.
    QCOMPARE(m_user.values().size(), 28);
    QCOMPARE(m_user.value(QStringLiteral("WindowLeft")), QVariant(33));
    // The width that is saved is the outer one, frame included, which is why bounds was taken from
    // frameGeometry().
    QCOMPARE(m_user.value(QStringLiteral("WindowWidth")), QVariant(bounds.width()));
    QCOMPARE(m_user.value(QStringLiteral("Extension")), QVariant(QStringLiteral("csv")));
    QCOMPARE(m_user.value(QStringLiteral("ReportFileName")), QVariant(QStringLiteral("Orders")));
    QCOMPARE(m_user.value(QStringLiteral("ConfCompleted")), QVariant(QStringLiteral("0")));
    // The list is saved as one line of comma-separated values. A name with a comma or a quotation
    // mark is put in quotes and inner quotation marks are doubled, so q"t becomes "q""t", while
    // plain stays as it is.
    QCOMPARE(m_user.value(QStringLiteral("FileNameList")),
             QVariant(QStringLiteral("\"a,b\",plain,\"q\"\"t\"")));

    auto window = open();
    QVERIFY(window);
    QTRY_COMPARE(window->frameGeometry(), bounds);
    QCOMPARE(control<QComboBox>(*window, "ComboBox1")->currentIndex(), 1);
    auto *names = control<QComboBox>(*window, "ComboBoxFileName");
    // The typed name "Orders" was not in the list and must not have been added to it: three names
    // went in and three come back.
    QCOMPARE(names->count(), 3);
    QCOMPARE(names->itemText(0), QStringLiteral("a,b"));
    QCOMPARE(names->itemText(2), QStringLiteral("q\"t"));
    QCOMPARE(names->currentText(), QStringLiteral("Orders"));
    QCOMPARE(window->settings().ConfCompleted, false);
}

void TestMainWindow::closeBoxAndCloseButtonBothSave()
{
    {
        auto window = openPlaced();
        QVERIFY(window);
        window->move(61, 62);
        QTest::mouseClick(control<QPushButton>(*window, "ExitBtn"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }
    QCOMPARE(m_user.value(QStringLiteral("WindowLeft")), QVariant(61));
    // Emptied so that the 71 checked at the end can only come from the second way of closing.
    m_user = MemorySettingsBackend();
    {
        auto window = openPlaced();
        QVERIFY(window);
        window->move(71, 72);
        QWindow *handle = window->windowHandle();
        QVERIFY(handle);
        handle->close(); // what the title bar's close box does
    }
    QCOMPARE(m_user.value(QStringLiteral("WindowLeft")), QVariant(71));
}

void TestMainWindow::failedSaveIsReportedAndCloseCompletes()
{
    // Writing this one value fails. The user gets a message, the window closes all the same and
    // another value, TemplateListDefault, is still stored.
    m_user.failWritingAt(QStringLiteral("Path"));
    auto window = open();
    QVERIFY(window);
    // Queued after opening and before closing, as the message belongs to the save.
    m_prompter.expectMessage(QStringLiteral("Error saving settings!"));
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(m_prompter.allAnswered());
    QVERIFY(m_user.contains(QStringLiteral("TemplateListDefault")));
    QVERIFY(!m_user.contains(QStringLiteral("Path")));
}

void TestMainWindow::wrongTypeIsReportedOnce()
{
    // Bytes where a number belongs. The message must name the setting, and the width falls back to
    // the 914 of a first start.
    m_user.set(QStringLiteral("WindowWidth"), QByteArray("raw"));
    // Has to be queued before open(), because the settings are read while the window is being
    // opened.
    m_prompter.expectMessage(QStringLiteral("\"WindowWidth\""));
    auto window = open();
    QVERIFY(window);
    QVERIFY(m_prompter.allAnswered());
    QTRY_COMPARE(window->frameGeometry().width(), 914);
}

// Index 0 is txt, 2 is mdb and 3 is xlsx. Upper and lower case make no difference, and an unknown
// or empty extension falls back to txt.
void TestMainWindow::extensionRestore_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("extension");
    QTest::newRow("upper case") << "XLSX" << 3 << "xlsx";
    QTest::newRow("mdb") << "mdb" << 2 << "mdb";
    QTest::newRow("unknown") << "pdf" << 0 << "txt";
    QTest::newRow("empty") << "" << 0 << "txt";
}

void TestMainWindow::extensionRestore()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, extension);
    m_user.set(QStringLiteral("Extension"), stored);
    auto window = open();
    QVERIFY(window);
    QCOMPARE(control<QComboBox>(*window, "ComboBox1")->currentIndex(), index);
    // The setting itself is put right as well, not just the selection: a stored "XLSX" reads
    // "xlsx" afterwards, and "pdf" reads "txt".
    QCOMPARE(window->settings().Extension, extension);
}

void TestMainWindow::helpButtonShowsHiddenHelpPage()
{
    auto window = open();
    QVERIFY(window);
    auto *pages = control<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->count(), 5);
    // The help page is the last of the five, at index 4, and stays hidden until its button is
    // pressed.
    QVERIFY(!pages->isTabVisible(4));
    // Cycling through the tabs with the keyboard passes the hidden page by.
    pages->setCurrentIndex(3);
    // From index 3 the next page would be the hidden one at 4, so the step has to wrap round to 0;
    // the step back from 0 leads to 3 in the same way.
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);
    QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 3);
    // The same from inside a list, which would take Ctrl+Tab for moving between its cells.
    pages->setCurrentIndex(1);
    auto *list = control<QTableView>(*window, "ListViewTemplates");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 2);
    // The keys go to whichever widget has the focus now, since the list lies on a page that is no
    // longer shown.
    QTest::keyClick(window->focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 1);
    // The digit counts pages from 1 and the index from 0, so Ctrl+4 selects index 3. Page Down
    // then wraps from there to 0, past the hidden page.
    QTest::keyClick(window->focusWidget(), Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 3);
    QTest::keyClick(window->focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);
    QTest::mouseClick(control<QPushButton>(*window, "BtnHelp"), Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabHelp"));
    QVERIFY(control<QWidget>(*window, "ButtonWeb")->isVisible());
}

void TestMainWindow::everyCommandIsReachableByTab_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("commands");
    // The controls around the pages, which must be reachable from each page. The first name is the
    // one Qt itself gives to the tab bar of a QTabWidget.
    const QStringList strip{"qt_tabwidget_tabbar", "BtnHelp", "ComboBoxLang", "BitBtnSettings",
                            "ExitBtn"};
    QTest::newRow("1 - FILES") << 0 << strip + QStringList{"ListView1",    "AddBtn",
                                                           "AddFolderBtn", "AddFolderBtnOld",
                                                           "RemoveBtn",    "ClearBtn"};
    QTest::newRow("2 - TEMPLATEs")
        << 1 << strip + QStringList{"JvCheckBoxDefault", "ListViewTemplates", "AddTemplates",
                                    "RenameTemplate",    "RemoveTemplates",   "ClearTemplates",
                                    "ButtonUp",          "ButtonDown"};
    QTest::newRow("3 - PARSING") << 2 << strip + QStringList{"StartBtn", "ListViewResult"};
    QTest::newRow("4 - EXPORT") << 3
                                << strip + QStringList{"DirectoryEdit1",   "DirectoryEditButton",
                                                       "ComboBox1",        "CheckBoxExcel",
                                                       "ComboBoxFileName", "ExportBtn"};
    QTest::newRow("Help") << 4 << strip + QStringList{"ButtonWeb", "ButtonEMail", "ButtonAbout"};
}

// Tab walks through every control of a page and of the strip around the pages: a list passes
// the focus on instead of keeping it for its cells.
void TestMainWindow::everyCommandIsReachableByTab()
{
    QFETCH(int, page);
    QFETCH(QStringList, commands);
    auto window = open();
    QVERIFY(window);
    // QApplication::focusWidget() is null while no window of the program is active, and the loop
    // below sends its keys to that widget.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *pages = control<QTabWidget>(*window, "PageControl1");
    // The help page has no visible tab until its button has been used, so it is opened the way
    // that button does it.
    if (page == 4)
        window->BtnHelpClick();
    else
        pages->setCurrentIndex(page);
    if (page == 3) // CSV, whose "for Excel" box takes part
        control<QComboBox>(*window, "ComboBox1")->setCurrentIndex(1);
    // With rows in the lists, as Tab must also leave a list that has cells to walk.
    m_prompter.expectOpenFiles({QStringLiteral("/m/a.eml"), QStringLiteral("/m/b.eml")});
    // click() works although the button's page may not be the current one; a simulated mouse click
    // would need it on screen.
    control<QPushButton>(*window, "AddBtn")->click();
    pages->currentWidget()->setFocus();
    QStringList reached;
    // Enough steps for several rounds, as the longest list has 13 names. The order does not
    // matter, only that each name turns up.
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The parents are recorded too, because the focus may sit on an inner part of a compound
        // control, such as the line edit in DirectoryEdit1, while the list names the outer one.
        for (QObject *o = QApplication::focusWidget(); o; o = o->parent())
            reached << o->objectName();
    }
    for (const QString &command : commands)
        QVERIFY2(reached.contains(command), qPrintable(command));
}

void TestMainWindow::helpPicturesAreOneSize()
{
    auto window = open();
    QVERIFY(window);
    window->BtnHelpClick();
    for (const char *name : {"ButtonWeb", "ButtonEMail", "ButtonAbout"}) {
        const auto *button = control<QToolButton>(*window, name);
        QCOMPARE(button->iconSize(), QSize(64, 64));
        // An icon may deliver a smaller pixmap than requested but does not enlarge one, so a
        // picture that is too small shows up here although iconSize() is right. The size is
        // independent of the screen's scaling: 128 pixels at a ratio of 2 count as 64.
        QCOMPARE(button->icon().pixmap(button->iconSize()).deviceIndependentSize().toSize(),
                 QSize(64, 64));
    }
}

void TestMainWindow::everyControlExists()
{
    auto window = open();
    QVERIFY(window);
    const char *names[] = {"PageControl1",
                           "BtnHelp",
                           "LabelWait",
                           "ProgressBar1",
                           "BitBtnSettings",
                           "ComboBoxLang",
                           "Button1",
                           "ExitBtn",
                           "TabList",
                           "LabelListFiles",
                           "LabelFiles",
                           "ListView1",
                           "AddBtn",
                           "AddFolderBtn",
                           "AddFolderBtnOld",
                           "RemoveBtn",
                           "ClearBtn",
                           "LabelPath",
                           "TabTemplates",
                           "LabelListTemplates",
                           "JvCheckBoxDefault",
                           "ListViewTemplates",
                           "AddTemplates",
                           "RenameTemplate",
                           "RemoveTemplates",
                           "ClearTemplates",
                           "ButtonUp",
                           "ButtonDown",
                           "TabResult",
                           "LabelParsRes",
                           "LabelFilesPars",
                           "StartBtn",
                           "StopBtn",
                           "ListViewResult",
                           "TabExport",
                           "GroupBox2",
                           "DirectoryEdit1",
                           "GroupBoxFormat",
                           "ComboBox1",
                           "LabelFileName",
                           "ComboBoxFileName",
                           "ExportBtn",
                           "TabHelp",
                           "ButtonWeb",
                           "ButtonEMail",
                           "ButtonAbout"};
    // Looked up as QObject because the controls have many types. The name serves as the failure
    // text, so the report says which one is missing.
    for (const char *name : names)
        QVERIFY2(control<QObject>(*window, name), name);
    // This button has to exist but must not be seen by the user.
    QVERIFY(!control<QWidget>(*window, "Button1")->isVisible());
}

// The moc file is included because the class with Q_OBJECT is defined in a .cpp file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
