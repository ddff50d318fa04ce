/*
 * Runs START and STOP in a real main window and compares what the run leaves behind: the grid, the
 * labels, the buttons and the prompts it showed. A test lists mail files and templates, scripts
 * the prompts it expects, then clicks START; the click returns only when the run is over, so
 * results are compared straight after it. The prompts therefore have to be scripted before the
 * click. init() builds a new window on empty settings for each test, and cleanup() destroys it and
 * fails the test if a scripted prompt never came.
 */
#include "FilesPage.h"
#include "grid/ResultGrid.h"
#include "input/FileListModel.h"
#include "lang/LanguageChanger.h"
#include "MailboxWriter.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "MimeMessageBuilder.h"
#include "resellers/ResellerDataLoader.h"
#include "ScriptedPrompter.h"
#include "templates/TemplateListModel.h"
#include "TemplatesPage.h"
#include "TestEnvironment.h"

#include <memory>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// START and STOP of page "3 - PARSING", driven in the real main window, offscreen.
class TestParsingPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refusalsTurnToThePageThatHelps_data();
    void refusalsTurnToThePageThatHelps();
    void startFillsTheGrid();
    void unreadableFileIsListedAfterTheRun();
    void stopWhileTheSecondOfTenLoads_data();
    void stopWhileTheSecondOfTenLoads();
    void windowAndCommandLineGiveTheSameGrid();
    void fixedColumnsSpeakTheLanguage();
    void mailProgramFolderGivesARowPerMessage();

private:
    template <typename T> T *control(const char *name);
    void addFiles(const QStringList &paths);
    void addTemplate(const QString &path, bool checked);
    // The grid as CSV, as the command line prints it.
    QString gridText() const;

    // Loaded once in initTestCase(); each window gets a pointer to it, so it has to outlive them.
    ResellerData m_resellers;
    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    // Declared last, so it is destroyed first, while the settings, the prompter and the reseller
    // data it was given still exist.
    std::unique_ptr<MainWindow> m_window;
};

void TestParsingPage::initTestCase()
{
    const ResellerDataLoader::Result loaded =
        ResellerDataLoader::forThisProgram(LanguageChanger()).load();
    // An empty problem text means the data was loaded. If this fails, Qt Test runs none of the
    // tests.
    QCOMPARE(loaded.problem, QString());
    m_resellers = loaded.data;
}

void TestParsingPage::init()
{
    // Replaced while no window exists: cleanup() has destroyed the last one, so nothing is using
    // the old objects.
    m_machine = MemorySettingsBackend();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    MainWindow::Services services{m_machine, m_user, m_prompter, {}};
    services.resellers = &m_resellers;
    m_window = std::make_unique<MainWindow>(services);
    m_window->show();
    // A child widget counts as visible only while its window is shown, so the visibility checks in
    // the tests need this.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestParsingPage::cleanup()
{
    // The window goes before the check, because QVERIFY returns on failure and would leave it
    // alive for the next init().
    m_window.reset();
    QVERIFY(m_prompter.allAnswered());
}

// The name has to be the widget's objectName and T its class or a base of it. findChild() gives
// null for anything else, and the callers use the result without a check.
template <typename T> T *TestParsingPage::control(const char *name)
{
    return m_window->findChild<T *>(QString::fromLatin1(name));
}

void TestParsingPage::addFiles(const QStringList &paths)
{
    // Goes straight to the list behind the page, so no file dialog has to be scripted.
    control<FilesPage>("TabList")->fileList().appendPaths(paths);
}

void TestParsingPage::addTemplate(const QString &path, bool checked)
{
    TemplateListModel &templates = control<TemplatesPage>("TabTemplates")->templateList();
    templates.appendPaths({path});
    // The template just appended is the last one: in a list that was empty, count() is now 1 and
    // the index 0.
    templates.setChecked(templates.count() - 1, checked);
}

QString TestParsingPage::gridText() const
{
    const ResultGrid &grid = m_window->resultGrid();
    QString text;
    // Row -1 stands for the header line, so titles and cells share the same quoting. A grid
    // without rows still gives its header.
    for (int row = -1; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column) {
            // A copy, since replace() changes the string in place. Inner quotes are doubled before
            // the outer ones are added: a cell holding say "hi" becomes "say ""hi""".
            QString cell = row < 0 ? grid.title(column) : grid.cell(row, column);
            cells << u'"' + cell.replace(u'"', u"\"\""_s) + u'"';
        }
        text += cells.join(u',') + u"\r\n"_s;
    }
    return text;
}

void TestParsingPage::refusalsTurnToThePageThatHelps_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<int>("templates"); // 0: none, 1: one unchecked
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("page");
    // The template here is unchecked as well, so two reasons to refuse hold at once. The message
    // shows that the file list is looked at first.
    QTest::newRow("empty file list") << false << 1 << "File list is empty!"
                                     << "TabList";
    // With no template none is checked either; the empty list is the reason that has to be named.
    QTest::newRow("empty template list") << true << 0 << "Templates list is empty!"
                                         << "TabTemplates";
    QTest::newRow("nothing checked") << true << 1 << "No one template is checked!"
                                     << "TabTemplates";
}

void TestParsingPage::refusalsTurnToThePageThatHelps()
{
    QFETCH(bool, files);
    QFETCH(int, templates);
    QFETCH(QString, message);
    QFETCH(QString, page);
    // Stands for the result of an earlier run, which a refused START must not clear.
    m_window->resultGrid().addColumn(u"Old"_s, 100);
    m_window->resultGrid().appendRow({u"kept"_s});
    if (files)
        addFiles({TestEnvironment::dataDir() + u"/mail/single/plain-utf8.eml"_s});
    if (templates > 0)
        addTemplate(TestEnvironment::dataDir() + u"/templates/mixed.txt"_s, false);
    auto *pages = control<QTabWidget>("PageControl1");
    // Starts from a page that no row expects, so the final page can only come from the refusal.
    pages->setCurrentWidget(control<QWidget>("TabResult"));
    m_prompter.expectMessage(message);
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), page);
    QCOMPARE(m_window->resultGrid().cell(0, 0), u"kept"_s);
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
}

void TestParsingPage::startFillsTheGrid()
{
    const QString mail = TestEnvironment::dataDir() + u"/mail/"_s;
    // Three files, two rows: fixedColumnsSpeakTheLanguage() gets two rows from the last two files
    // with the same template, so the refund is the one that gives none.
    addFiles({mail + u"resellers/avangate-refund.eml"_s, mail + u"resellers/paypro-order.eml"_s,
              mail + u"single/plain-utf8.eml"_s});
    addTemplate(TestEnvironment::dataDir() + u"/templates/resellers/paypro.txt"_s, true);
    // Set before START, as the run makes the columns. Without the date column OrderDate has index
    // 2; with it, index 3, as fixedColumnsSpeakTheLanguage() shows.
    m_window->settings().ShowColumnDate = false;
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);

    const ResultGrid &grid = m_window->resultGrid();
    QCOMPARE(grid.rowCount(), 2);
    // The table on the page reads a model, which has to agree with the grid the run filled.
    QCOMPARE(control<QTableView>("ListViewResult")->model()->rowCount(), 2);
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Files: 2"_s);
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
    // STOP and the progress bar belong to a run in progress; afterwards they are hidden and the
    // locked buttons work again.
    QVERIFY(!control<QPushButton>("StopBtn")->isVisible());
    QVERIFY(!control<QPushButton>("StopBtn")->isEnabled());
    QVERIFY(!control<QProgressBar>("ProgressBar1")->isVisible());
    QVERIFY(control<QPushButton>("AddBtn")->isEnabled());
    QHeaderView *header = control<QTableView>("ListViewResult")->horizontalHeader();
    QCOMPARE(grid.title(2), u"OrderDate"_s);
    QCOMPARE(grid.title(4), u"ProductName"_s);
    QCOMPARE(header->sectionSize(0), 250);
    QCOMPARE(header->sectionSize(1), 80);
    QCOMPARE(header->sectionSize(2), 100);
    QCOMPARE(header->sectionSize(5), 70); // Quantity
    // A tab widget hides the pages that are not current, so the header can be visible only once
    // this page is in front.
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("TabResult"));
    QVERIFY(header->isVisible());
    // At least one line of text high, or the titles would be cut off.
    QVERIFY(header->height() >= header->fontMetrics().height());
}

// The run goes on past a file that is gone; the error that names it comes after the grid.
void TestParsingPage::unreadableFileIsListedAfterTheRun()
{
    const QString mail = TestEnvironment::dataDir() + u"/mail/"_s;
    const QString gone = mail + u"single/gone.eml"_s;
    // The missing file stands in the middle: only a run that goes on past it can give a row for
    // the third.
    addFiles({mail + u"single/plain-utf8.eml"_s, gone, mail + u"single/named-text.eml"_s});
    addTemplate(TestEnvironment::dataDir() + u"/templates/resellers/paypro.txt"_s, true);
    // Names the path and the system's reason, so no file of this name may be added to the test
    // data.
    m_prompter.expectError(u"These message files could not be read and have no row:\r\n"_s + gone +
                           u": No such file or directory"_s);
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    // Asked here as well as in cleanup(), so a missing error is reported before the row counts are
    // compared.
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(m_window->resultGrid().rowCount(), 2);
    // The file without a row leaves no gap: the third file has row 1.
    QCOMPARE(m_window->resultGrid().cell(1, 0), u"named-text.eml"_s);
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Files: 2"_s);
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
}

void TestParsingPage::stopWhileTheSecondOfTenLoads_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("START and STOP clicked") << false;
    QTest::newRow("F5 and Esc from the files page") << true;
}

void TestParsingPage::stopWhileTheSecondOfTenLoads()
{
    QFETCH(bool, keyboard);
    QStringList files;
    // The same path ten times, so the list must keep repeated paths. Ten files also make one
    // finished file a tenth of the bar.
    for (int i = 0; i < 10; ++i)
        files << TestEnvironment::dataDir() + u"/mail/single/plain-utf8.eml"_s;
    addFiles(files);
    addTemplate(TestEnvironment::dataDir() + u"/templates/mixed.txt"_s, true);
    auto *progress = control<QProgressBar>("ProgressBar1");
    // Stays false if the bar never reaches 10, so the check after the run also proves that the
    // handler was called. The handler holds it by reference, which works because the whole run
    // takes place inside the key press or click below.
    bool locked = false;
    // The second file is loaded when the bar reaches 10: STOP is pressed there.
    connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
        if (value != 10)
            return;
        // Read in the middle of the run, the only time these controls are locked; after it they
        // are enabled again.
        locked = !control<QPushButton>("AddBtn")->isEnabled() &&
                 !control<QTableView>("ListViewTemplates")->isEnabled() &&
                 !control<QPushButton>("ExportBtn")->isEnabled() &&
                 !control<QPushButton>("StartBtn")->isEnabled();
        if (keyboard)
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(control<QPushButton>("StopBtn"), Qt::LeftButton);
    });
    // Once per run, naming every repeated field.
    m_prompter.expectMessage(u"Column already exists !\r\nReference, Quantity"_s);
    // F5 goes to the window and not to the button, so it has to work while another page is in
    // front.
    if (keyboard)
        QTest::keyClick(m_window.get(), Qt::Key_F5);
    else
        QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    QVERIFY(locked);
    // STOP lets the file in hand finish: pressed during the second, it leaves two rows, and the
    // other eight files are not read.
    QCOMPARE(m_window->resultGrid().rowCount(), 2);
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Files: 2"_s);
    QVERIFY(control<QPushButton>("StartBtn")->isEnabled());
    QVERIFY(control<QPushButton>("AddBtn")->isEnabled());
}

void TestParsingPage::windowAndCommandLineGiveTheSameGrid()
{
    const QString mail = TestEnvironment::dataDir() + u"/mail"_s;
    const QStringList templates = {TestEnvironment::dataDir() + u"/templates/mixed.txt"_s,
                                   TestEnvironment::dataDir() +
                                       u"/templates/resellers/softkey.txt"_s};
    control<FilesPage>("TabList")->addStartupArguments({mail});
    // Guards the comparison below, which would prove little if the folder gave only a few files.
    QVERIFY(control<FilesPage>("TabList")->fileList().count() > 50);
    // The list is empty before, so its order is that of `templates`, and entry 0, checked next, is
    // templates[0].
    for (const QString &path : templates)
        addTemplate(path, false);
    // The window runs the checked template; the command line is given the same one.
    control<TemplatesPage>("TabTemplates")->templateList().setChecked(0, true);
    m_prompter.expectMessage(u"Column already exists !\r\nReference, Quantity"_s);
    // With the message on repeated columns and the two that follow, this makes six prompts. They
    // depend on the files in the mail folder, so the data and this list change together.
    for (const QString &damaged : {u"broken/ole2-garbage.msg"_s, u"broken/ole2-lost-entries.msg"_s,
                                   u"broken/truncated.msg"_s})
        m_prompter.expectMessage(mail + u'/' + damaged + u"\" is a damaged Outlook message file"_s);
    for (int i = 0; i < 2; ++i)
        m_prompter.expectMessage(u"IdMessage1->IsEncoded"_s);
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    QVERIFY(m_prompter.allAnswered());

    QProcess cli;
    cli.start(TestEnvironment::binDir() + u"/quorvix-cli"_s,
              {u"parse"_s, u"-t"_s, templates[0], mail});
    // Gives up after two minutes. The result is also false when the program could not be started.
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    // Compares the whole text: column order, quoting and line ends as well as values. Standard
    // error is not part of it.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), gridText());
}

// The fixed columns show their titles in the interface language, after a run and after a switch;
// the fields keep their template names, and the titles the export writes stay as the run made
// them.
void TestParsingPage::fixedColumnsSpeakTheLanguage()
{
    auto *chooser = control<QComboBox>("ComboBoxLang");
    chooser->setCurrentIndex(chooser->findText(u"Russian"_s));
    const QString mail = TestEnvironment::dataDir() + u"/mail/"_s;
    addFiles({mail + u"resellers/paypro-order.eml"_s, mail + u"single/plain-utf8.eml"_s});
    addTemplate(TestEnvironment::dataDir() + u"/templates/resellers/paypro.txt"_s, true);
    m_window->settings().ShowColumnDate = true;
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Файлы: 2"_s);

    const ResultGrid &grid = m_window->resultGrid();
    const QAbstractItemModel *shown = control<QTableView>("ListViewResult")->model();
    // Reads the model anew at each call, since the captions change with the language while the
    // table stays the same.
    const auto captions = [shown] {
        QStringList result;
        for (int column = 0; column < shown->columnCount(); ++column)
            result << shown->headerData(column, Qt::Horizontal).toString();
        return result;
    };
    // The grid's own titles, expected in English although the run was made in Russian.
    QStringList titles;
    for (int column = 0; column < grid.columnCount(); ++column)
        titles << grid.title(column);
    QCOMPARE(titles.mid(0, 4), (QStringList{u"File Name"_s, u"From"_s, u"Date"_s, u"OrderDate"_s}));
    const QHash<QString, QString> fixed{{u"File Name"_s, u"Имя файла"_s},
                                        {u"From"_s, u"От"_s},
                                        {u"Date"_s, u"Дата"_s},
                                        {u"OrderDate"_s, u"Дата заказа"_s},
                                        {u"OrderNumber"_s, u"Номер заказа"_s},
                                        {u"ProductName"_s, u"Продукт"_s}};
    QStringList russian;
    // A title without an entry stands for itself: OrderDate turns into its Russian caption,
    // Quantity stays Quantity.
    for (const QString &title : titles)
        russian << fixed.value(title, title);
    QVERIFY(russian.contains(u"Quantity"_s)); // a field: its template's name in every language
    QCOMPARE(captions(), russian);

    chooser->setCurrentIndex(chooser->findText(u"English"_s));
    // No new run in between: the switch alone has to bring the captions back to the titles the
    // grid holds.
    QCOMPARE(captions(), titles);
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Files: 2"_s);
}

// A mail program's local folders, added with "Add Folder": its mbox files without extension are
// found by their content, their index files are no entries, and START makes a row per message;
// an empty mailbox is named after the run.
void TestParsingPage::mailProgramFolderGivesARowPerMessage()
{
    QTemporaryDir dir;
    const QString local = dir.filePath(u"Local Folders"_s);
    const auto order = [](const QByteArray &number) {
        return MimeMessageBuilder()
            .header("Subject", "Order " + number)
            .body("Order: " + number + "\r\n")
            .build();
    };
    // The folder does not exist yet, so write() has to create missing parents, here and for
    // Inbox.sbd.
    MailboxWriter::write(local + u"/Inbox"_s, MailboxWriter::mbox({order("1"), order("2")}));
    MailboxWriter::write(local + u"/Inbox.msf"_s, "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
    // Empty and without an extension: neither name nor content marks it as a mailbox, so it must
    // not be listed, unlike Archive.mbox.
    MailboxWriter::write(local + u"/Trash"_s, {});
    MailboxWriter::write(local + u"/Trash.msf"_s, {});
    MailboxWriter::write(local + u"/Inbox.sbd/Shop"_s, MailboxWriter::mbox({order("3")}));
    MailboxWriter::write(local + u"/Inbox.sbd/Shop.msf"_s, {});
    // Named as a mailbox, so listed, but empty: the run says so once the grid is shown.
    MailboxWriter::write(local + u"/Archive.mbox"_s, {});
    m_prompter.expectFolderPick(Prompter::FolderPick{local, 0, true});
    QTest::mouseClick(control<QPushButton>("AddFolderBtn"), Qt::LeftButton);
    QStringList listed = control<FilesPage>("TabList")->fileList().fullPaths();
    // Sorted, so the comparison does not depend on the order in which the folder was searched.
    // Shop in the list shows that subfolders are searched too.
    listed.sort();
    QCOMPARE(listed, (QStringList{local + u"/Archive.mbox"_s, local + u"/Inbox"_s,
                                  local + u"/Inbox.sbd/Shop"_s}));
    QCOMPARE(control<QLabel>("LabelFiles")->text(), u"Files: 3"_s);

    // The rows are compared in order, so the list is first put in order through its column header.
    control<FilesPage>("TabList")->ListView1ColumnClick(0);
    addTemplate(TestEnvironment::dataDir() + u"/templates/mixed.txt"_s, true);
    m_prompter.expectMessage(u"Column already exists !\r\nReference, Quantity"_s);
    m_prompter.expectMessage(
        u"Problems found in mailboxes:\r\n\"%1\": the mailbox holds no message."_s.arg(
            local + u"/Archive.mbox"_s));
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    QVERIFY(m_prompter.allAnswered());
    const ResultGrid &grid = m_window->resultGrid();
    QStringList rows;
    // Column 0 names the mailbox and the message's number in it, counted from 1; Reference is the
    // number cut from the body. The second message of Inbox gives "Inbox#2: 2".
    for (int row = 0; row < grid.rowCount(); ++row)
        rows << grid.cell(row, 0) + u": "_s + grid.cell(row, grid.columnOf(u"Reference"_s));
    QCOMPARE(rows, (QStringList{u"Inbox#1: 1"_s, u"Inbox#2: 2"_s, u"Shop#1: 3"_s}));
    QCOMPARE(control<QLabel>("LabelFilesPars")->text(), u"Files: 3"_s);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code has to be included after it.
QTEST_MAIN(TestParsingPage)
#include "tst_parsingpage.moc"
