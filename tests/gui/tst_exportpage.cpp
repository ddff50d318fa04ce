/*
 * Drives the export page through its named controls: a test fills the result grid, sets folder,
 * format and name, clicks the export button and checks files, controls and stored settings. init
 * gives every test function and data row a new window on empty in-memory settings. Prompts go to
 * m_prompter, which must be told the expected ones and their answers before the click. Restart
 * tests open a second window on the same m_user. Format numbers are combo box positions: 0 text, 1
 * CSV, 2 SQLite database, 3 workbook, 4 PostgreSQL database.
 */
#include "BusyIndicators.h"
#include "common/AppInfo.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageFile.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "OrdersTestSupport.h"
#include "PostgresTestServer.h"
#include "resellers/ResellerData.h"
#include "ScriptedPrompter.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

// The "4 - EXPORT" page driven in the real main window, offscreen.
class TestExportPage : public QObject {
    Q_OBJECT

public Q_SLOTS:
    // Stands in for the desktop's file manager.
    void openUrl(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void init();
    void cleanup();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void emptyGridShowsTheParsingPage();
    void csvForExcelStartsWithAByteOrderMark();
    void forExcelIsRememberedAcrossARestart();
    void storeMessageOnceIsRememberedAcrossARestart();
    void olderDatabaseIsUpgradedOnlyWithConsent();
    void nameHistoryIgnoresLetterCase_data();
    void nameHistoryIgnoresLetterCase();
    void completionQuestionOpensTheFolder_data();
    void completionQuestionOpensTheFolder();
    void withoutAFileManagerThePathIsShown();
    void ordersDatabaseFromTheWindow();
    void languageSwitchRewritesFormatsAndCounts();
    void ordersDatabaseOnAPostgresServer();
    void titlesStayEnglishAfterSwitchingToRussian_data();
    void titlesStayEnglishAfterSwitchingToRussian();
    void failedWriteShowsTheError();
    void windowStaysLiveAndRefusesASecondRun();

private:
    // The window with the languages of `languageFolders` (those beside the program by default)
    // and a product code table of two rows.
    std::unique_ptr<MainWindow> open(const QStringList &languageFolders = AppInfo::dataFolders());
    template <typename T> T *control(const char *name);
    void setOutput(const QString &folder, int format, const QString &name);
    void fillGrid(int rows);
    // Rows "File Name|From|Reference|OrderNumber|ProductName".
    void fillNotifications(const QStringList &rows);
    QString recordsText() { return control<QLabel>("LabelRecords")->text(); }
    void clickExport();
    // A mouse click where a check box takes one: its box and its text.
    void clickBox(const char *name);
    void clickExcelBox() { clickBox("CheckBoxExcel"); }

    // Both backends live longer than a single window: what a closed window saved in m_user is
    // there for the next one.
    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    // The last list gives product names and their codes. One name is the beginning of the other on
    // purpose: "Quorvix Batch 2" must get QVXB, not QVX, as ordersDatabaseFromTheWindow checks.
    const ResellerData m_resellers{{},
                                   {},
                                   {},
                                   {},
                                   {{QStringLiteral("Quorvix"), QStringLiteral("QVX")},
                                    {QStringLiteral("Quorvix Batch"), QStringLiteral("QVXB")}}};
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // The addresses that openUrl received since init.
    QList<QUrl> m_opened;
};

void TestExportPage::init()
{
    // One test object serves all test functions, so settings, scripted prompts and opened
    // addresses of the previous test are cleared here.
    m_machine = MemorySettingsBackend();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    m_opened.clear();
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Sends file addresses to openUrl, so no file manager starts and the test can see what was to
    // be opened. Qt calls the method by its name, so openUrl has to remain a slot.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    // Opened after the resets, so that the window starts from the emptied settings.
    m_window = open();
    QVERIFY(m_window);
    // The completion question is on by default and would follow a successful export. Tests that
    // are about it switch it on again.
    m_window->settings().ConfCompleted = false;
}

void TestExportPage::cleanup()
{
    // The window goes first, while the address handler and the temporary folder still exist.
    // cleanup also runs after a failed check.
    m_window.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

std::unique_ptr<MainWindow> TestExportPage::open(const QStringList &languageFolders)
{
    auto window = std::make_unique<MainWindow>(
        MainWindow::Services{m_machine, m_user, m_prompter, {}, languageFolders, &m_resellers});
    window->show();
    // Clicks and visibility checks need a window that is really on screen, so this waits for it. A
    // null result means that it did not appear in time; callers test for that.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

template <typename T> T *TestExportPage::control(const char *name)
{
    // Searches the current window by object name and type and gives null if nothing fits. The
    // control belongs to that window, so it must be looked up again after a restart.
    return m_window->findChild<T *>(QString::fromLatin1(name));
}

void TestExportPage::setOutput(const QString &folder, int format, const QString &name)
{
    // The page is brought to the front first, because controls on a hidden page are not visible
    // and cannot be clicked as a user would.
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("TabExport"));
    // The folder control is made of several widgets; the path is typed into the line edit inside
    // it.
    control<QWidget>("DirectoryEdit1")->findChild<QLineEdit *>()->setText(folder);
    control<QComboBox>("ComboBox1")->setCurrentIndex(format);
    // Sets the text as if typed, so the name need not be in the list.
    control<QComboBox>("ComboBoxFileName")->setEditText(name);
}

void TestExportPage::fillGrid(int rows)
{
    // Adds its columns as well as the rows, so it is meant for an empty grid. With rows = 3 the
    // names run from m0.eml to m2.eml and the totals from 0 to 2.
    ResultGrid &grid = m_window->resultGrid();
    grid.addColumn(QStringLiteral("File Name"), 250);
    grid.addColumn(QStringLiteral("Total"), 100);
    std::vector<QStringList> cells;
    for (int r = 0; r < rows; ++r)
        cells.push_back({QStringLiteral("m%1.eml").arg(r), QString::number(r)});
    grid.appendRows(cells);
}

void TestExportPage::fillNotifications(const QStringList &rows)
{
    ResultGrid &grid = m_window->resultGrid();
    // The titles are the English names by which the database export finds its values. A row is
    // split at the same character, so it needs five parts.
    const QStringList titles =
        QStringLiteral("File Name|From|Reference|OrderNumber|ProductName").split(QLatin1Char('|'));
    for (const QString &title : titles)
        grid.addColumn(title, 100);
    std::vector<QStringList> cells;
    for (const QString &row : rows)
        cells.push_back(row.split(QLatin1Char('|')));
    grid.appendRows(cells);
}

void TestExportPage::clickExport()
{
    // The click is delivered directly and returns after the export has ended, so results can be
    // checked on the next line. Events handled meanwhile, such as a zero timer, run inside the
    // export.
    QTest::mouseClick(control<QPushButton>("ExportBtn"), Qt::LeftButton);
}

void TestExportPage::clickBox(const char *name)
{
    // A check box reacts to clicks on its box and text, not on its whole width. In a wide layout
    // the middle of the widget lies beside that area, and a plain mouseClick there would change
    // nothing.
    auto *box = control<QCheckBox>(name);
    QStyleOptionButton option;
    option.initFrom(box);
    // initFrom does not copy the text, and without it the style would work out an area for an
    // empty label.
    option.text = box->text();
    const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, area.center());
}

void TestExportPage::exportWritesTheChosenFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    // The beginning of the file is enough to tell the formats apart. The database formats ask
    // questions first and have tests of their own.
    QTest::newRow("text report") << 0 << "Orders.txt" << QByteArray("File Name\r\n----");
    QTest::newRow("CSV") << 1 << "Orders.csv" << QByteArray("\"File Name\",\"Total\"\r\n");
    // A workbook is a ZIP archive, and those begin with PK.
    QTest::newRow("workbook") << 3 << "Orders.xlsx" << QByteArray("PK");
}

void TestExportPage::exportWritesTheChosenFormat()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    fillGrid(3);
    // Neither level of this path exists yet, so the export has to create both.
    const QString folder = m_dir->filePath(QStringLiteral("new/folder"));
    setOutput(folder, format, QStringLiteral("Orders"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QFile output(QDir(folder).filePath(file));
    QVERIFY2(output.open(QIODevice::ReadOnly), qPrintable(output.fileName()));
    QVERIFY(output.readAll().startsWith(start));
    // After the export the page must be ready again: no progress bar, both start buttons enabled
    // and no operation marked as running.
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
    QVERIFY(control<QPushButton>("ExportBtn")->isEnabled());
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
    QVERIFY(!m_window->busy().operationRunning());
}

void TestExportPage::emptyGridShowsTheParsingPage()
{
    setOutput(m_dir->filePath(QStringLiteral("out")), 0, QStringLiteral("Orders"));
    // Without rows the export ends with this message and moves on to the result page.
    m_prompter.expectMessage(QStringLiteral("List of parsing result is empty!"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(control<QTabWidget>("PageControl1")->currentWidget()->objectName(),
             QStringLiteral("TabResult"));
    // The folder has been created and the name has entered the history although nothing was
    // exported, so both steps come before the check for an empty grid.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("out"))).isDir());
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
    QCOMPARE(control<QComboBox>("ComboBoxFileName")->itemText(0), QStringLiteral("Orders"));
}

void TestExportPage::csvForExcelStartsWithAByteOrderMark()
{
    ResultGrid &grid = m_window->resultGrid();
    // A title and a cell outside ASCII make the encoding of the file visible in its bytes.
    grid.addColumn(QStringLiteral("File Name"), 250);
    grid.addColumn(QStringLiteral("Имя"), 100);
    grid.appendRows({{QStringLiteral("a.eml"), QStringLiteral("Jürgen Groß")}});
    auto *forExcel = control<QCheckBox>("CheckBoxExcel");
    QVERIFY(forExcel);
    QVERIFY(!forExcel->isChecked());

    // Only a CSV file can be for Excel.
    for (int format : {0, 2, 3}) {
        setOutput(m_dir->path(), format, QStringLiteral("Orders"));
        QVERIFY(!forExcel->isEnabled());
    }
    setOutput(m_dir->path(), 1, QStringLiteral("Orders"));
    QVERIFY(forExcel->isEnabled());
    // The whole file as expected, in UTF-8 and without a mark at the start.
    const QByteArray plain = "\"File Name\",\"Имя\"\r\n\"a.eml\",\"Jürgen Groß\"\r\n";
    QFile output(m_dir->filePath(QStringLiteral("Orders.csv")));

    clickExport();
    QVERIFY(output.open(QIODevice::ReadOnly));
    QCOMPARE(output.readAll(), plain);
    output.close();

    clickExcelBox();
    QVERIFY(forExcel->isChecked());
    // The click has to reach the settings at once, not just when the window closes.
    QCOMPARE(m_window->settings().CsvForExcel, true);
    clickExport();
    QVERIFY(output.open(QIODevice::ReadOnly));
    // The mark is put in front and the rest stays byte for byte the same. It also shows that the
    // second export replaces the file instead of adding to it.
    QCOMPARE(output.readAll(), "\xef\xbb\xbf" + plain);
    output.close();

    // While an export runs the box is disabled with the other commands.
    std::vector<QStringList> more(5000, {QStringLiteral("b.eml"), QStringLiteral("Ё")});
    // Enough rows that the export handles events before it is finished.
    grid.appendRows(more);
    // Starts as true, so the check below also fails if the timer did not run during the export.
    bool enabledDuringExport = true;
    QTimer::singleShot(0, this, [&] { enabledDuringExport = forExcel->isEnabled(); });
    clickExport();
    QVERIFY(!enabledDuringExport);
    QVERIFY(forExcel->isEnabled());
    QVERIFY(m_prompter.allAnswered());
}

void TestExportPage::forExcelIsRememberedAcrossARestart()
{
    setOutput(m_dir->path(), 1, QStringLiteral("Orders"));
    clickExcelBox();
    // Closing the window writes the settings to m_user, where a boolean is held as the text 1 or
    // 0.
    QVERIFY(m_window->close());
    QCOMPARE(m_user.value(QStringLiteral("CsvForExcel")), QVariant(QStringLiteral("1")));

    // The new window reads what the closed one saved, as a newly started program would.
    m_window = open();
    QVERIFY(m_window);
    QVERIFY(control<QCheckBox>("CheckBoxExcel")->isChecked());
    // Being enabled shows that the CSV format was remembered along with the box.
    QVERIFY(control<QCheckBox>("CheckBoxExcel")->isEnabled());
    QCOMPARE(m_window->settings().CsvForExcel, true);

    // Unchecked again, it is stored as off; a text report leaves it disabled but kept.
    clickExcelBox();
    control<QComboBox>("ComboBox1")->setCurrentIndex(0);
    QVERIFY(m_window->close());
    QCOMPARE(m_user.value(QStringLiteral("CsvForExcel")), QVariant(QStringLiteral("0")));
    m_window = open();
    QVERIFY(m_window);
    QVERIFY(!control<QCheckBox>("CheckBoxExcel")->isChecked());
    QVERIFY(!control<QCheckBox>("CheckBoxExcel")->isEnabled());
}

void TestExportPage::storeMessageOnceIsRememberedAcrossARestart()
{
    // The box applies to formats 2 and 4, the two orders databases, and both are tried in this
    // test.
    setOutput(m_dir->path(), 2, QStringLiteral("Orders"));
    auto *box = control<QCheckBox>("CheckStoreMessageOnce");
    QVERIFY(box->isChecked()); // on by default
    QVERIFY(box->isEnabled());
    clickBox("CheckStoreMessageOnce");
    QCOMPARE(m_window->settings().StoreMessageOnce, false);
    QVERIFY(m_window->close());
    // The default is on, so a stored 0 can come only from the click.
    QCOMPARE(m_user.value(QStringLiteral("StoreMessageOnce")), QVariant(QStringLiteral("0")));

    m_window = open();
    QVERIFY(m_window);
    QVERIFY(!control<QCheckBox>("CheckStoreMessageOnce")->isChecked());
    // It concerns the orders databases only: with a text report it is disabled but kept.
    setOutput(m_dir->path(), 0, QStringLiteral("Orders"));
    QVERIFY(!control<QCheckBox>("CheckStoreMessageOnce")->isEnabled());
    setOutput(m_dir->path(), 4, QStringLiteral("Orders"));
    QVERIFY(control<QCheckBox>("CheckStoreMessageOnce")->isEnabled());
    // Switches it back on under format 4, so that both directions are saved and not just the
    // change away from the default.
    clickBox("CheckStoreMessageOnce");
    QVERIFY(m_window->close());
    QCOMPARE(m_user.value(QStringLiteral("StoreMessageOnce")), QVariant(QStringLiteral("1")));
}

// A database of an earlier version: the question names it; No leaves the file as it was, Yes
// upgrades it after its backup; with the option off it is written as it is.
void TestExportPage::olderDatabaseIsUpgradedOnlyWithConsent()
{
    const QString database = m_dir->filePath(QStringLiteral("Orders.mdb"));
    // A table with two columns and none for MessageKey, which the window needs in order to
    // recognise a message it has stored before.
    OrdersTestSupport::execute(
        database, QStringLiteral("CREATE TABLE MyOrders1 (Vendor TEXT, OrderID TEXT)"));
    OrdersTestSupport::execute(
        database, QStringLiteral("CREATE UNIQUE INDEX MyOrders1_OrderID ON MyOrders1 (OrderID)"));
    // Reads the whole file, so that a single changed byte is noticed after the answer No.
    const auto contentOf = [&database] {
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contentOf();
    ResultGrid &grid = m_window->resultGrid();
    grid.addColumn(QStringLiteral("File Name"), 250);
    grid.addColumn(QStringLiteral("From"), 100);
    // The second argument is the key of the message; it is found again in the MessageKey column
    // after the upgrade.
    grid.appendRow({QStringLiteral("a.eml"), QStringLiteral("shop@example.test")},
                   "a1@shop.example");
    setOutput(m_dir->path(), 2, QStringLiteral("Orders"));
    // The question shows the path with the separators of the platform, so the expected text is
    // built the same way.
    const QString question = QStringLiteral("The orders database '") +
                             QDir::toNativeSeparators(database) + QStringLiteral("'\n");

    m_prompter.expectQuestion(false, question);
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(contentOf(), before);
    // The database is the sole file in the folder, so no backup was taken for an upgrade that was
    // refused.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Orders.mdb"});
    QCOMPARE(recordsText(), QString());

    m_prompter.expectQuestion(true, QStringLiteral("A backup copy is taken first."));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(recordsText(), QStringLiteral("Records added: 1, already in the database: 0"));
    QCOMPARE(OrdersTestSupport::stored(database, QStringLiteral("MessageKey")),
             QStringList{"a1@shop.example"});
    // The upgrade left exactly one backup, named after the database.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("Orders_backup_*.mdb")}).size(), 1);

    // Again, once with the option on (nothing stored twice), once off (appended as before).
    m_prompter.expectRepeatedMessage(false, QStringLiteral("The message \"a.eml\" is already in "
                                                           "the database !"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(recordsText(), QStringLiteral("Records added: 0, already in the database: 1"));
    clickBox("CheckStoreMessageOnce");
    clickExport();
    QCOMPARE(recordsText(), QStringLiteral("Records added: 1, already in the database: 0"));
    // With the option off the same message is added a second time, and its record has no key,
    // which stored() shows as <null>.
    QCOMPARE(OrdersTestSupport::stored(database, QStringLiteral("MessageKey")),
             QStringList({"a1@shop.example", "<null>"}));
}

void TestExportPage::nameHistoryIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("history");
    QTest::newRow("same letters in another case are not added")
        << "ORDERS" << QStringList{QStringLiteral("Orders"), QStringLiteral("Archive")};
    QTest::newRow("a new name is appended at the end")
        << "June"
        << QStringList{QStringLiteral("Orders"), QStringLiteral("Archive"), QStringLiteral("June")};
}

void TestExportPage::nameHistoryIgnoresLetterCase()
{
    QFETCH(QString, name);
    QFETCH(QStringList, history);
    fillGrid(1);
    auto *names = control<QComboBox>("ComboBoxFileName");
    // Fills the list as earlier exports would have left it.
    names->addItems({QStringLiteral("Orders"), QStringLiteral("Archive")});
    // This has to follow addItems: filling an empty editable combo box selects its first item and
    // would overwrite the name.
    setOutput(m_dir->path(), 1, name);
    clickExport();
    QStringList items;
    for (int i = 0; i < names->count(); ++i)
        items << names->itemText(i);
    QCOMPARE(items, history);
    // The typed spelling is kept for the edit text and the file: ORDERS gives ORDERS.csv, although
    // the list still shows Orders.
    QCOMPARE(names->currentText(), name);
    QVERIFY(QFileInfo::exists(m_dir->filePath(name + QStringLiteral(".csv"))));
}

void TestExportPage::completionQuestionOpensTheFolder_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes opens the folder as typed") << true;
    QTest::newRow("No opens nothing") << false;
}

void TestExportPage::completionQuestionOpensTheFolder()
{
    QFETCH(bool, answer);
    fillGrid(2);
    // init switched the question off, so it is switched on again here.
    m_window->settings().ConfCompleted = true;
    setOutput(m_dir->path(), 0, QStringLiteral("Orders"));
    m_prompter.expectQuestion(answer, QStringLiteral("Would you like to open Output folder?"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(m_prompter.prompts().first().title, QStringLiteral("Process is completed."));
    // One address is opened, that of the folder and not of the exported file. With No the list
    // stays empty.
    QCOMPARE(m_opened, answer ? QList<QUrl>{QUrl::fromLocalFile(m_dir->path())} : QList<QUrl>());
}

void TestExportPage::withoutAFileManagerThePathIsShown()
{
    // Without a handler of its own, the offscreen platform can open no folder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    fillGrid(2);
    m_window->settings().ConfCompleted = true;
    setOutput(m_dir->path(), 0, QStringLiteral("Orders"));
    // The answer is Yes, but the folder cannot be opened, so a message with its path must follow.
    m_prompter.expectQuestion(true, QStringLiteral("Would you like to open Output folder?"))
        .expectMessage(QStringLiteral("The folder is:\r\n") +
                       QDir::toNativeSeparators(m_dir->path()));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
}

void TestExportPage::ordersDatabaseFromTheWindow()
{
    // The four rows are four cases: a new order, its exact duplicate, a product without a code,
    // and a product whose name begins with a listed one.
    fillNotifications({"a.eml|Shareit|R1|1|Tool", "b.eml|Shareit|R1|1|Tool",
                       "c.eml|AllSoft|R2|2|Mystery", "d.eml|AllSoft|R3|3|Quorvix Batch 2"});
    m_window->settings().ConfCompleted = true;
    setOutput(m_dir->path(), 2, QStringLiteral("Orders"));
    const QString database = m_dir->filePath(QStringLiteral("Orders.mdb"));
    const QString completion = QStringLiteral("Would you like to open Output folder?");

    // No new database: nothing written, no completion question, the progress bar hidden.
    m_prompter.expectQuestion(false, QStringLiteral("Do you want to create a new database ?"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    // Answering No leaves no empty database file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
    QCOMPARE(recordsText(), QString());

    // A new database: the duplicate in the grid is skipped, the unknown product reported.
    m_prompter.expectQuestion(true, QStringLiteral("'\ndoes not exist. \n"))
        .expectRepeatedMessage(false, QStringLiteral("Order Shareit-R1-1 is already in the "
                                                     "database !"))
        .expectRepeatedMessage(false, QStringLiteral("Unknown Program-Mystery"))
        .expectQuestion(false, completion);
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    // Rows a and b are the same order, so one of the four is skipped.
    QCOMPARE(recordsText(), QStringLiteral("Records added: 3, already in the database: 1"));
    // In these rows the last part of the OrderID depends on the vendor: the order number for the
    // first, the product code for the second. A product without a code gives Unknown, and "Quorvix
    // Batch 2" takes the code of the longer matching name.
    QCOMPARE(OrdersTestSupport::stored(database, QStringLiteral("OrderID")),
             QStringList({"Shareit-R1-1", "AllSoft-R2-Unknown", "AllSoft-R3-QVXB"}));
    // Kept for comparison with the backup, which must show the state before the second export.
    const QStringList firstExport = OrdersTestSupport::stored(database, QStringLiteral("OrderID"));

    // The same export again: a backup first; "show no more such messages" silences the repeated
    // duplicates of this export only, not the other kind.
    m_prompter
        .expectRepeatedMessage(true, QStringLiteral("Order Shareit-R1-1 is already in the "
                                                    "database !"))
        .expectRepeatedMessage(false, QStringLiteral("Unknown Program-Mystery"))
        .expectQuestion(false, completion);
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    // All four rows are duplicates this time, yet one duplicate message was expected: its answer
    // true silences the other three. The message about the unknown product is of another kind and
    // still comes.
    QCOMPARE(recordsText(), QStringLiteral("Records added: 0, already in the database: 4"));
    const QStringList backups =
        QDir(m_dir->path()).entryList({QStringLiteral("Orders_backup_*.mdb")}, QDir::Files);
    // The size is checked first because backups.first() needs a list that is not empty.
    QCOMPARE(backups.size(), 1);
    // SQLite's copy of the database: the records of the first export.
    QCOMPARE(OrdersTestSupport::stored(m_dir->filePath(backups.first()), QStringLiteral("OrderID")),
             firstExport);
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
    QVERIFY(control<QPushButton>("ExportBtn")->isEnabled());

    // Another format clears the counts.
    m_window->settings().ConfCompleted = false;
    // CSV adds no database records, so the counts of the previous export must not stay on the
    // page.
    setOutput(m_dir->path(), 1, QStringLiteral("Orders"));
    clickExport();
    QCOMPARE(recordsText(), QString());
}

void TestExportPage::languageSwitchRewritesFormatsAndCounts()
{
    // Two equal rows give one record added and one already there, so both numbers are present when
    // the language changes.
    fillNotifications({"a.eml|Shareit|R1|1|Tool", "b.eml|Shareit|R1|1|Tool"});
    setOutput(m_dir->path(), 2, QStringLiteral("Orders"));
    auto *formats = control<QComboBox>("ComboBox1");
    QCOMPARE(formats->itemText(2), QStringLiteral("(MDB) Orders database (SQLite)"));
    m_prompter.expectQuestion(true, QStringLiteral("Do you want to create a new database ?"))
        .expectRepeatedMessage(false, QStringLiteral("is already in the database !"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(recordsText(), QStringLiteral("Records added: 1, already in the database: 1"));

    auto *chooser = control<QComboBox>("ComboBoxLang");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Russian")));
    // The finished export is not repeated; the label is written anew from its counts.
    QCOMPARE(recordsText(), QStringLiteral("Добавлено записей: 1, уже есть в базе: 1"));
    const QStringList russian{"(TXT) Текстовый файл", "(CSV) Файл CSV",
                              "(MDB) База заказов (SQLite)", "(XLSX) Microsoft Excel",
                              "(PGSQL) База заказов PostgreSQL"};
    // The translations stand in the order of the formats, so a new format needs its text at the
    // same position.
    for (int i = 0; i < formats->count(); ++i)
        QCOMPARE(formats->itemText(i), russian[i]);
    // Rewriting the item texts must neither move the selection nor change the stored extension.
    QCOMPARE(formats->currentIndex(), 2);
    QCOMPARE(m_window->settings().Extension, QStringLiteral("mdb"));
    // Choosing a format still reaches the settings after the texts were replaced.
    formats->setCurrentIndex(3);
    QCOMPARE(m_window->settings().Extension, QStringLiteral("xlsx"));

    // The next export in Russian asks in Russian.
    setOutput(m_dir->path(), 2, QStringLiteral("New"));
    m_prompter.expectQuestion(false,
                              QStringLiteral("'\nне существует. \nСоздать новую базу данных ?"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    // The expected text above covers just the later part of the question, so its beginning is
    // checked here.
    QVERIFY(m_prompter.prompts().last().text.startsWith(QStringLiteral("Файл '")));
}

void TestExportPage::ordersDatabaseOnAPostgresServer()
{
    PostgresTestServer server;
    // start and createDatabase return a description of what went wrong; an empty text means
    // success.
    const QString cause = server.start();
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
    QCOMPARE(server.createDatabase(QStringLiteral("team")), QString());
    fillNotifications({"a.eml|Shareit|R1|1|Tool", "b.eml|Shareit|R2|2|Tool"});
    setOutput(m_dir->path(), 4, QStringLiteral("Orders"));

    // The connection takes the place of the folder and the file name.
    QVERIFY(control<QGroupBox>("GroupBoxPostgres")->isVisible());
    QVERIFY(!control<QGroupBox>("GroupBox2")->isVisible());
    QVERIFY(!control<QComboBox>("ComboBoxFileName")->isVisible());
    // The host is a folder here: PostgreSQL clients take a host given as an absolute path as the
    // place of a Unix socket.
    control<QLineEdit>("EditPgHost")->setText(server.socketFolder());
    control<QSpinBox>("SpinPgPort")->setValue(server.port());
    control<QLineEdit>("EditPgDatabase")->setText(QStringLiteral("team"));
    control<QLineEdit>("EditPgUser")->setText(server.superUser());
    // Differs from the default, prefer, so the value found in the settings at the end must come
    // from this choice.
    control<QComboBox>("ComboPgSslMode")->setCurrentText(QStringLiteral("disable"));
    // A distinctive text that can be searched for in the stored settings at the end.
    control<QLineEdit>("EditPgPassword")->setText(QStringLiteral("typed secret"));

    // The database exists but is empty, so the question is about the table and not about a new
    // database.
    m_prompter.expectQuestion(true, QStringLiteral("has no table MyOrders1"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(recordsText(), QStringLiteral("Records added: 2, already in the database: 0"));
    // Both duplicates are announced, since the answer false does not silence the next one.
    m_prompter.expectRepeatedMessage(false, QStringLiteral("Order Shareit-R1-1 is already"))
        .expectRepeatedMessage(false, QStringLiteral("Order Shareit-R2-2 is already"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(recordsText(), QStringLiteral("Records added: 0, already in the database: 2"));
    // Asks the server directly instead of going through the window. The names are quoted because
    // PostgreSQL turns unquoted ones into lower case, and ORDER BY fixes the order of the result.
    QCOMPARE(server.query(QStringLiteral("team"),
                          QStringLiteral("SELECT \"OrderID\" FROM \"MyOrders1\" ORDER BY 1")),
             QStringList({"Shareit-R1-1", "Shareit-R2-2"}));

    // The connection is kept in the settings, the password and the address never.
    m_window->close();
    const auto &stored = m_user.values();
    QCOMPARE(stored.value(QStringLiteral("Extension")).toString(), QStringLiteral("pgsql"));
    QCOMPARE(stored.value(QStringLiteral("PgDatabase")).toString(), QStringLiteral("team"));
    QCOMPARE(stored.value(QStringLiteral("PgSslMode")).toString(), QStringLiteral("disable"));
    // Goes through every stored value, not just those of the connection, so that the password or
    // the address is found under whatever name. On failure the name of the setting is printed, not
    // its content.
    for (auto value = stored.cbegin(); value != stored.cend(); ++value) {
        QVERIFY2(!value.value().toString().contains(QLatin1String("typed secret")) &&
                     !value.value().toString().contains(QLatin1String("postgresql:")),
                 qPrintable(value.key()));
    }
}

void TestExportPage::titlesStayEnglishAfterSwitchingToRussian_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("text report") << 0 << "Orders.txt" << QByteArray("File Name\r\n----");
    QTest::newRow("CSV") << 1 << "Orders.csv"
                         << QByteArray("\"File Name\",\"From\",\"Reference\",\"OrderNumber\"");
    // An SQLite 3 file begins with this text.
    QTest::newRow("orders database") << 2 << "Orders.mdb" << QByteArray("SQLite format 3");
}

void TestExportPage::titlesStayEnglishAfterSwitchingToRussian()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    // A language whose messages translate the column titles.
    const QTemporaryDir languages;
    // Starts from an empty language and adds the four titles under Messages, with the English text
    // as the name.
    LanguageFile russian = LanguageFile::parse(QString());
    for (const auto &[english, translated] :
         {std::pair{"File Name", "Имя файла"}, std::pair{"From", "От"},
          std::pair{"Reference", "Ссылка"}, std::pair{"OrderNumber", "Номер заказа"}})
        russian.setValue(QStringLiteral("Messages"), QString::fromUtf8(english),
                         QString::fromUtf8(translated));
    QCOMPARE(russian.save(languages.filePath(QStringLiteral("Russian.lng"))), QString());
    // The window from init uses the languages beside the program, so it is replaced by one that
    // looks in the temporary folder.
    m_window.reset();
    m_window = open({languages.path() + QLatin1Char('/')});
    QVERIFY(m_window);
    // The settings belong to the window, so what init switched off has to be switched off again in
    // the new one.
    m_window->settings().ConfCompleted = false;

    fillNotifications({"a.eml|Shareit|R1|1|Tool"});
    auto *chooser = control<QComboBox>("ComboBoxLang");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Russian")));
    const QAbstractItemModel *shown = control<QTableView>("ListViewResult")->model();
    // Makes sure that the titles on screen really are translated. Without this, English titles in
    // the file would prove nothing.
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("От"));

    setOutput(m_dir->path(), format, QStringLiteral("Orders"));
    // Of the three formats just the database asks a question, as its file does not exist yet.
    if (file.endsWith(QLatin1String(".mdb")))
        m_prompter.expectQuestion(true, QStringLiteral("Do you want to create a new database ?"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    QFile output(m_dir->filePath(file));
    QVERIFY2(output.open(QIODevice::ReadOnly), qPrintable(output.fileName()));
    QVERIFY(output.readAll().startsWith(start));
    if (file.endsWith(QLatin1String(".mdb"))) {
        // The vendor comes from the From column and is found although that column is shown under
        // its Russian title, so the export looks columns up by their English names.
        QCOMPARE(OrdersTestSupport::stored(
                     output.fileName(), QStringLiteral("Vendor, Reference, OrderNumber, OrderID")),
                 QStringList{"Shareit|R1|1|Shareit-R1-1"});
    }
    // The view keeps its translated title after the export, while the grid behind it holds the
    // English one.
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("От"));
    QCOMPARE(m_window->resultGrid().title(1), QStringLiteral("From"));
}

void TestExportPage::failedWriteShowsTheError()
{
    fillGrid(2);
    // A folder with the name of the output file makes writing fail whatever rights the user has,
    // which removed permissions would not ensure.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Orders.csv")));
    setOutput(m_dir->path(), 1, QStringLiteral("Orders"));
    m_prompter.expectError(QStringLiteral("Orders.csv"));
    clickExport();
    QVERIFY(m_prompter.allAnswered());
    // A failed export must leave the page as usable as a successful one.
    QVERIFY(control<QPushButton>("ExportBtn")->isEnabled());
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
}

void TestExportPage::windowStaysLiveAndRefusesASecondRun()
{
    // Enough rows that the window handles events while the file is being written.
    fillGrid(5000);
    setOutput(m_dir->path(), 0, QStringLiteral("Orders"));
    // The starting values are the opposite of what is expected, so the checks also fail if the
    // timer did not run during the export.
    bool handled = false;
    bool exportEnabled = true;
    bool startEnabled = true;
    bool folderEnabled = true;
    bool progressVisible = false;
    // Runs from the window's input handling while the export writes.
    QTimer::singleShot(0, this, [&] {
        handled = true;
        exportEnabled = control<QPushButton>("ExportBtn")->isEnabled();
        startEnabled = control<QPushButton>("StartBtn")->isEnabled();
        folderEnabled = control<QWidget>("DirectoryEdit1")->isEnabled();
        progressVisible = control<QProgressBar>("ProgressBar1")->isVisible();
        // Calls the slot by name, because the disabled button would not pass on a click. This
        // second run has to be refused while the first one is writing.
        QMetaObject::invokeMethod(control<QWidget>("TabExport"), "ExportBtnClick");
    });
    clickExport();
    QVERIFY2(handled, "the window handled no input during the export");
    QVERIFY(!exportEnabled);
    QVERIFY(!startEnabled);
    QVERIFY(!folderEnabled);
    QVERIFY(progressVisible);
    QVERIFY(m_prompter.allAnswered());
    // The refused run leaves no trace: one file and no prompt.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Orders.txt")});
    QVERIFY(control<QPushButton>("ExportBtn")->isEnabled());
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
}

// Widgets need a QApplication, which this form of main creates.
QTEST_MAIN(TestExportPage)
#include "tst_exportpage.moc"
