/*
 * Exercises ExportRun end to end: a grid goes in, and the tests compare the returned outcome, the
 * prompts, the host's event list and the files left in a real temporary folder. A typical test
 * fills the grid, builds a request, scripts the expected prompts, runs the export and then
 * inspects what is on disk. The prompter, host, grid, folder and clock are members shared by all
 * tests, and init() replaces them before each test and data row. The expectations must be scripted
 * before the run, because the run asks its questions while it works.
 */
#include "export/ExportHost.h"
#include "export/ExportRequest.h"
#include "export/ExportRun.h"
#include "export/ExportWriterRegistry.h"
#include "export/orders/OrdersDatabaseFile.h"
#include "export/orders/OrdersTemplate.h"
#include "export/XlsxWorkbookWriter.h"
#include "FileContent.h"
#include "FileSizeLimit.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "OrdersTestSupport.h"
#include "ScriptedPrompter.h"
#include "settings/AppSettings.h"
#include "SpecialFile.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>

namespace {

// Records what the run asked of its host.
class RecordingHost : public ExportHost {
public:
    void progressShown() override { events << QStringLiteral("shown"); }
    void progressMoved(int position) override
    {
        events << QStringLiteral("moved %1").arg(position);
        // Called in the middle of a run, after the event is recorded, so a test can act while the
        // export is busy.
        if (onProgress)
            onProgress();
    }
    void progressHidden() override { events << QStringLiteral("hidden"); }
    void recordsCounted(const RecordCounts &counts) override
    {
        events << QStringLiteral("records %1/%2").arg(counts.added).arg(counts.skipped);
    }
    bool openFolder(const QString &folder) override
    {
        // The request is recorded even when canOpenFolders is false, so an "open" event means that
        // the run asked, not that a folder appeared.
        events << QStringLiteral("open ") + folder;
        return canOpenFolders;
    }

    // The calls in the order they came, each with its values written out, such as "moved 25" or
    // "records 1/3". Tests compare the whole list where the order matters.
    QStringList events;
    bool canOpenFolders = true; // false: the system has no file manager
    std::function<void()> onProgress;
};

// The time that the clock starts from in each test. Backup names carry it as day-month-year and
// time, so a backup of Orders.txt becomes "Orders_backup_05-03-24 14-07-09.txt".
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

// The tests run in the order of the slots below, but none depends on another, since init() gives
// each one a new folder and grid.
class TestExportRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void emptyGridIsRefused_data();
    void emptyGridIsRefused();
    void completion_data();
    void completion();
    void formats_data();
    void formats();
    void existingFileIsBackedUp();
    void sameSecondGetsANumberedBackup();
    void backupNeverFollowsALink_data();
    void backupNeverFollowsALink();
    void progressFollowsTheRows_data();
    void progressFollowsTheRows();
    void failures_data();
    void failures();
    void refusedTargetIsLeftAlone_data();
    void refusedTargetIsLeftAlone();
    void fullDiskLeavesTheOldFileAndTheBackup();
    void workbookExportClearsLeftovers();
    void secondRunWhileOneRunsIsRefused();
    void commandLineRequest_data();
    void commandLineRequest();
    void ordersDatabaseDeclinedEndsQuietly();
    void ordersDatabaseCountsRecordsAndKeepsABackup();
    void ordersDatabaseErrorKeepsTheRowsBefore();
    void ordersDatabaseFailedCommitCountsNothing();

private:
    // Uses a new ExportRun for each call. Tests that look at recordCounts() or isRunning()
    // afterwards build their own ExportRun and keep it.
    ExportRun::Outcome run(const ExportRequest &request);
    ExportRequest request(const QString &format, const QString &name = QStringLiteral("Orders"));
    void fillOrders(int rows = 2);
    // Rows of order notifications: "File Name|From|Reference|OrderNumber|ProductName|Quantity".
    void fillNotifications(const QStringList &rows);
    // A grid that suits `format`, and an existing output file of that format at `path`.
    void fillFor(const QString &format);
    void makeOlderOutput(const QString &format, const QString &path);
    // Every name in the test's folder, hidden ones included.
    QStringList folderEntries() const;

    // Held by pointer so that init() can swap it. QTemporaryDir removes its folder when destroyed,
    // so whatever a test leaves behind goes with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced as a whole by fillNotifications() and by the "too wide" case, so a reference taken
    // to the grid before such a call would dangle.
    std::unique_ptr<ResultGrid> m_grid;
    ScriptedPrompter m_prompter;
    // The translator and the registry of writers are not renewed by init(); the same two objects
    // serve every test.
    LanguageChanger m_translator;
    RecordingHost m_host;
    ExportWriterRegistry m_writers = ExportWriterRegistry::standard(OrdersTestSupport::codes());
    // The clock function handed to ExportRun reads this member at each call, so a test moves time
    // forward by assigning to it between runs.
    QDateTime m_now = kMarch5;
};

void TestExportRun::initTestCase()
{
    // When initTestCase() fails, QTest runs none of the tests, so a missing template gives one
    // clear message instead of a series of database failures.
    QVERIFY2(!OrdersTemplate::find().isEmpty(), "the built template database is missing");
}

void TestExportRun::init()
{
    // QTest calls init() before each data row as well as before each plain test, so rows never see
    // each other's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_grid = std::make_unique<ResultGrid>();
    m_prompter = ScriptedPrompter();
    // This also resets canOpenFolders and drops onProgress. The callback of
    // secondRunWhileOneRunsIsRefused() refers to that test's local variables and must not outlive
    // it.
    m_host = RecordingHost();
    m_now = kMarch5;
}

void TestExportRun::fillOrders(int rows)
{
    // Two columns, with "File Name" first: the tests that check the start of an exported file rely
    // on that heading, and the txt progress test relies on there being one column after it.
    m_grid->addColumn(QStringLiteral("File Name"), 250);
    m_grid->addColumn(QStringLiteral("Total"), 100);
    for (int r = 0; r < rows; ++r)
        m_grid->appendRow({QStringLiteral("m%1.eml").arg(r), QString::number(r)});
}

void TestExportRun::fillNotifications(const QStringList &rows)
{
    // Replaces the grid, where fillOrders() adds to the one from init(). Each row is split at the
    // bars, so "a.eml|Shareit|R1|1|Tool|1" has reference R1 and quantity 1.
    m_grid = OrdersTestSupport::grid(
        QStringLiteral("File Name|From|Reference|OrderNumber|ProductName|Quantity"), rows);
}

void TestExportRun::fillFor(const QString &format)
{
    if (format == QLatin1String("mdb"))
        fillNotifications({"a.eml|Shareit|R1|1|Tool|1", "b.eml|Shareit|R2|2|Tool|1"});
    else
        fillOrders();
}

void TestExportRun::makeOlderOutput(const QString &format, const QString &path)
{
    // The older orders file has to be a real database, because the run refuses an mdb target that
    // holds plain text. For the other formats any bytes will do.
    if (format == QLatin1String("mdb"))
        QCOMPARE(OrdersDatabaseFile::createFromTemplate(OrdersTemplate::find(), path), QString());
    else
        FileContent::write(path, "older");
}

QStringList TestExportRun::folderEntries() const
{
    // Hidden is needed to see leftovers whose names begin with a dot, and System to see FIFOs,
    // sockets and device files, which QDir otherwise leaves out.
    return QDir(m_dir->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ExportRequest TestExportRun::request(const QString &format, const QString &name)
{
    // Goes through AppSettings so that the request is put together by fromSettings(), as it is
    // from stored settings. Tests that want the closing question set askToOpenFolder on the
    // result.
    AppSettings settings;
    settings.Path = m_dir->path();
    settings.ReportFileName = name;
    settings.Extension = format;
    settings.ConfCompleted = false;
    return ExportRequest::fromSettings(settings);
}

ExportRun::Outcome TestExportRun::run(const ExportRequest &request)
{
    // The clock is passed as a function and not as a value, so the time used is that of m_now when
    // the run asks for it.
    ExportRun exportRun({m_prompter, m_translator, m_host, m_writers, [this] {
                             return m_now;
                         }});
    return exportRun.run(*m_grid, request);
}

void TestExportRun::emptyGridIsRefused_data()
{
    QTest::addColumn<bool>("withColumns");
    QTest::newRow("no columns") << false;
    QTest::newRow("columns but no rows") << true;
}

void TestExportRun::emptyGridIsRefused()
{
    QFETCH(bool, withColumns);
    // The grid from init() has neither columns nor rows; this gives the second case a heading but
    // still nothing to export.
    if (withColumns)
        m_grid->addColumn(QStringLiteral("File Name"), 250);
    ExportRequest req = request(QStringLiteral("txt"));
    const QString deep = m_dir->filePath(QStringLiteral("a/b/c"));
    // The folder and the target are set together, because request() has already pointed the target
    // at the test's own folder, which exists.
    req.folderToCreate = deep;
    req.target = OutputTarget::fromSettings(deep, QStringLiteral("Orders"), QStringLiteral("txt"));
    // Switched on to show that the run ends at the message about the empty list, without reaching
    // the closing question.
    req.askToOpenFolder = true;
    m_prompter.expectMessage(QStringLiteral("List of parsing result is empty!"));
    QCOMPARE(run(req), ExportRun::Outcome::EmptyGrid);
    QVERIFY(m_prompter.allAnswered());
    QVERIFY2(QFileInfo(deep).isDir(), "the missing folder is made before the grid is looked at");
    QCOMPARE(QDir(deep).entryList(QDir::Files), QStringList());
    // Not even "shown": the progress display does not appear for an empty grid, unlike for the
    // failures tested further down.
    QCOMPARE(m_host.events, QStringList());
}

void TestExportRun::completion_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<bool>("answer");
    // Whether the host is asked to open the folder, whatever comes of it. In the second row the
    // request is made and fails, so opened is true and fileManager is false.
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("fileManager");
    QTest::newRow("question answered Yes opens the folder") << true << true << true << true;
    QTest::newRow("Yes without a file manager tells the path") << true << true << true << false;
    QTest::newRow("question answered No") << true << false << false << true;
    QTest::newRow("no question when switched off") << false << false << false << true;
}

void TestExportRun::completion()
{
    QFETCH(bool, ask);
    QFETCH(bool, answer);
    QFETCH(bool, opened);
    QFETCH(bool, fileManager);
    fillOrders();
    ExportRequest req = request(QStringLiteral("csv"));
    req.askToOpenFolder = ask;
    // A relative path with a trailing slash tells the two uses apart: the host gets the text
    // exactly as given, while the message shows an absolute path without the slash.
    req.folderToOpen = QStringLiteral("as typed/");
    // Must be set after init(), which has put a new host with the default value in place.
    m_host.canOpenFolders = fileManager;
    if (ask)
        m_prompter.expectQuestion(answer, QStringLiteral("Would you like to open Output folder?"));
    if (!fileManager) {
        // The folder as the file manager would have been given it: from the current directory.
        m_prompter.expectMessage(
            QStringLiteral("No program to open the output folder was found. The folder is:\r\n") +
            QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("as typed"))));
    }
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    QVERIFY(m_prompter.allAnswered());
    // The question comes before any message about a missing file manager, so it is the first
    // prompt.
    if (ask)
        QCOMPARE(m_prompter.prompts().first().title, QStringLiteral("Process is completed."));
    // The progress display is hidden before the question is asked. That is why "open" is the last
    // event when the folder is requested, and "hidden" when it is not.
    QCOMPARE(m_host.events.last(),
             opened ? QStringLiteral("open as typed/") : QStringLiteral("hidden"));
    QVERIFY(QFileInfo::exists(req.target.filePath()));
}

void TestExportRun::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("question");
    QTest::newRow("txt") << "txt" << true << QString() << true;
    QTest::newRow("csv") << "csv" << true << QString() << true;
    QTest::newRow("xlsx") << "xlsx" << true << QString() << true;
    QTest::newRow("unknown format writes nothing but completes")
        << "pdf" << false << QString() << true;
    // Format names are case-sensitive here, so "TXT" counts as unknown. The letter case is ignored
    // when the format is taken from a file extension, as commandLineRequest_data() shows.
    QTest::newRow("format compared exactly") << "TXT" << false << QString() << true;
}

void TestExportRun::formats()
{
    QFETCH(QString, format);
    QFETCH(bool, written);
    QFETCH(QString, message);
    QFETCH(bool, question);
    fillOrders();
    ExportRequest req = request(format);
    req.askToOpenFolder = true;
    // An older output of that name stays untouched when nothing is written.
    const bool hadOlder = !written;
    // The older file also makes the count below hold for both kinds of row: one new file when
    // something is written, or the untouched old one without a backup when nothing is.
    if (hadOlder)
        FileContent::write(req.target.filePath(), "older");
    if (!message.isEmpty())
        m_prompter.expectMessage(message);
    if (question)
        m_prompter.expectQuestion(false);
    const ExportRun::Outcome outcome = run(req);
    QVERIFY(m_prompter.allAnswered());
    // An unknown format still counts as Completed and leads to the closing question; the outcome
    // alone does not tell that a file was written.
    QCOMPARE(outcome, question ? ExportRun::Outcome::Completed : ExportRun::Outcome::NotWritten);
    QCOMPARE(m_host.events.first(), QStringLiteral("shown"));
    QCOMPARE(m_host.events.last(), QStringLiteral("hidden"));
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    // For an unknown format this also shows that no backup was taken, since a backup would be a
    // second file.
    QCOMPARE(files.size(), 1);
    if (written)
        QVERIFY(FileContent::of(req.target.filePath()).size() > 0);
    else
        QCOMPARE(FileContent::of(req.target.filePath()), QByteArray("older"));
}

void TestExportRun::existingFileIsBackedUp()
{
    fillOrders();
    const ExportRequest req = request(QStringLiteral("txt"));
    FileContent::write(req.target.filePath(), "old report\r\n");
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    const QString backup = m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.txt"));
    QCOMPARE(FileContent::of(backup), QByteArray("old report\r\n"));
    // The txt format puts a column heading on a line of its own, so the new content cannot be
    // mistaken for the old report.
    QVERIFY(FileContent::of(req.target.filePath()).startsWith("File Name\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
}

void TestExportRun::sameSecondGetsANumberedBackup()
{
    fillOrders();
    const ExportRequest req = request(QStringLiteral("csv"));
    FileContent::write(req.target.filePath(), "first");
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    // Read now, because the second run replaces this file and its content has to turn up in the
    // numbered backup.
    const QByteArray firstExport = FileContent::of(req.target.filePath());
    // The extra row makes the second export differ from the first, so a backup taken after the new
    // file was written would be noticed.
    m_grid->appendRow({QStringLiteral("late.eml"), QStringLiteral("9")});
    // 14:07:09.000 plus 900 ms is 14:07:09.900. The name goes down to whole seconds, so both runs
    // want the same backup name.
    m_now = m_now.addMSecs(900); // still 14:07:09
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    // A backup never replaces anything: the second one of that second gets a number.
    QCOMPARE(
        FileContent::of(m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.csv"))),
        QByteArray("first"));
    QCOMPARE(
        FileContent::of(m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09_2.csv"))),
        firstExport);
    // The current export, the plain backup and the one ending in "_2".
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3);

    // 14:07:09.900 plus one second falls in second 10. That name is free, so the backup gets no
    // number.
    m_now = m_now.addSecs(1);
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    QVERIFY(
        QFileInfo::exists(m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-10.csv"))));
}

void TestExportRun::backupNeverFollowsALink_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("dangling");
    // The three formats cover different ways to make a backup: for mdb it is SQLite's copy of the
    // database, for csv and xlsx the same bytes.
    for (const char *format : {"csv", "xlsx", "mdb"}) {
        QTest::addRow("%s: link to another file", format) << QString::fromLatin1(format) << false;
        QTest::addRow("%s: link to nothing", format) << QString::fromLatin1(format) << true;
    }
}

void TestExportRun::backupNeverFollowsALink()
{
    QFETCH(QString, format);
    QFETCH(bool, dangling);
    fillFor(format);
    const ExportRequest req = request(format);
    makeOlderOutput(format, req.target.filePath());
    // Read before the run, since the export replaces this file and the backup is compared with it
    // afterwards.
    const QByteArray older = FileContent::of(req.target.filePath());
    // Someone who may write the folder plants a link at the name the backup will get.
    const QString victim = m_dir->filePath(QStringLiteral("victim"));
    if (!dangling)
        FileContent::write(victim, "not to be changed");
    // The name can be worked out in advance because the clock stands still at kMarch5.
    const QString planted = req.target.backupPath(kMarch5);
    // Creates the link at the backup's name, pointing to the victim. A symbolic link may point to
    // a file that does not exist, which is the dangling case.
    QVERIFY(QFile::link(victim, planted));

    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    QCOMPARE(SpecialFile::kindOf(planted), QStringLiteral("link"));
    QCOMPARE(QFile::symLinkTarget(planted), victim);
    // Writing through a dangling link would create the file it points to, so the victim must still
    // be absent.
    if (dangling)
        QCOMPARE(SpecialFile::kindOf(victim), QStringLiteral("none"));
    else
        QCOMPARE(FileContent::of(victim), QByteArray("not to be changed"));
    // An occupied name is passed over just as for a regular file: "14-07-09." becomes
    // "14-07-09_2.". The dot in the pattern ties the replacement to the end of the time, right
    // before the extension.
    const QString backup = req.target.backupPath(kMarch5).replace(QStringLiteral("14-07-09."),
                                                                  QStringLiteral("14-07-09_2."));
    QCOMPARE(SpecialFile::kindOf(backup), QStringLiteral("file"));
    // The older database came straight from the template and holds no orders, so its backup must
    // list none. Its bytes may differ, so only the records are compared.
    if (format == QLatin1String("mdb"))
        QCOMPARE(OrdersTestSupport::stored(backup, QStringLiteral("OrderID")), QStringList());
    else
        QCOMPARE(FileContent::of(backup), older);
}

void TestExportRun::progressFollowsTheRows_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("events");
    // With four rows, the position is the share of rows already passed: 0, 1, 2 and 3 of 4 give 0,
    // 25, 50 and 75. 100 is not reported; hiding the display marks the end.
    const QStringList rowPositions{QStringLiteral("moved 0"), QStringLiteral("moved 25"),
                                   QStringLiteral("moved 50"), QStringLiteral("moved 75")};
    QTest::newRow("csv: once per row") << "csv"
                                       << QStringList{QStringLiteral("shown")} + rowPositions +
                                              QStringList{QStringLiteral("hidden")};
    // The grid has two columns, so there is one column after the first, and its four rows give the
    // same four positions as csv.
    QTest::newRow("txt: once per row of each column after the first")
        << "txt"
        << QStringList{QStringLiteral("shown")} + rowPositions +
               QStringList{QStringLiteral("hidden")};
    QTest::newRow("xlsx: once per row") << "xlsx"
                                        << QStringList{QStringLiteral("shown")} + rowPositions +
                                               QStringList{QStringLiteral("hidden")};
    QTest::newRow("mdb: once per record added, then the counts")
        << "mdb"
        << QStringList{QStringLiteral("shown")} + rowPositions +
               QStringList{QStringLiteral("records 4/0"), QStringLiteral("hidden")};
}

void TestExportRun::progressFollowsTheRows()
{
    QFETCH(QString, format);
    QFETCH(QStringList, events);
    fillOrders(4);
    // No database exists yet in the new folder, so the run asks before it creates one. The other
    // formats ask nothing.
    if (format == QLatin1String("mdb"))
        m_prompter.expectQuestion(true, QStringLiteral("Do you want to create a new database ?"));
    QCOMPARE(run(request(format)), ExportRun::Outcome::Completed);
    QCOMPARE(m_host.events, events);
}

void TestExportRun::failures_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder cannot be created") << "file in the way of the folder"
                                              << "the folder";
    QTest::newRow("output path is a folder") << "folder at the output path"
                                             << "it is a folder, not a regular file";
    QTest::newRow("read-only file") << "read-only file"
                                    << "read-only";
}

void TestExportRun::failures()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);
    fillOrders();
    ExportRequest req = request(QStringLiteral("csv"));
    req.askToOpenFolder = true;
    // A folder cannot be made beneath a regular file, so "plain/sub" fails while the run prepares
    // the output folder.
    if (obstacle == QLatin1String("file in the way of the folder")) {
        FileContent::write(m_dir->filePath(QStringLiteral("plain")), "x");
        const QString folder = m_dir->filePath(QStringLiteral("plain/sub"));
        req.folderToCreate = folder;
        req.target =
            OutputTarget::fromSettings(folder, QStringLiteral("Orders"), QStringLiteral("csv"));
    } else if (obstacle == QLatin1String("folder at the output path")) {
        QVERIFY(QDir().mkpath(req.target.filePath()));
    } else {
        FileContent::write(req.target.filePath(), "kept");
        QVERIFY(QFile::setPermissions(req.target.filePath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // The scripted text is matched as a part of the prompt. The path is expected here, and the
    // cause is checked separately below.
    m_prompter.expectError(QDir::toNativeSeparators(req.target.filePath()));
    QCOMPARE(run(req), ExportRun::Outcome::Failed);
    QVERIFY(m_prompter.allAnswered());
    QVERIFY2(m_prompter.prompts().first().text.contains(cause),
             qPrintable(m_prompter.prompts().first().text));
    // No completion question; the progress display is hidden.
    QCOMPARE(m_host.events, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")}));
    if (obstacle == QLatin1String("read-only file")) {
        // The export is not attempted, so no backup is taken either.
        QCOMPARE(FileContent::of(req.target.filePath()), QByteArray("kept"));
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("Orders.csv")});
    }
}

void TestExportRun::refusedTargetIsLeftAlone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");
    // Each kind of node with the words that the error must use for it. The first of each pair is
    // also the name passed to SpecialFile::make().
    const QList<std::pair<const char *, const char *>> nodes = {
        {"folder", "it is a folder, not a regular file"},
        {"fifo", "it is a FIFO (named pipe), not a regular file"},
        {"socket", "it is a socket, not a regular file"},
        {"device", "it is a character device, not a regular file"},
    };
    // Three formats by four kinds of node make twelve rows, as every format must refuse a target
    // that is not a regular file.
    for (const char *format : {"txt", "xlsx", "mdb"}) {
        for (const auto &[kind, cause] : nodes) {
            QTest::addRow("%s: %s", format, kind)
                << QString::fromLatin1(format) << QString::fromLatin1(kind)
                << QString::fromLatin1(cause);
        }
    }
    // These two cases apply to mdb alone, because an existing database is added to, while the
    // other formats replace the old file whatever it holds.
    QTest::newRow("mdb: empty file") << "mdb"
                                     << "empty"
                                     << "the file is empty, not a database";
    QTest::newRow("mdb: text file") << "mdb"
                                    << "text"
                                    << "the file is not a database";
    for (const char *format : {"txt", "xlsx", "mdb"}) {
        QTest::addRow("%s: read-only file", format) << QString::fromLatin1(format) << "read-only"
                                                    << "the file is read-only";
    }
    // A limit of the format known before anything is written: no backup of the older file.
    QTest::newRow("xlsx: more columns than a worksheet holds") << "xlsx"
                                                               << "too wide"
                                                               << "a worksheet holds at most 16384";
}

void TestExportRun::refusedTargetIsLeftAlone()
{
    QFETCH(QString, format);
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);
    fillFor(format);
    const ExportRequest req = request(format);
    const QString path = req.target.filePath();
    if (obstacle == QLatin1String("empty")) {
        FileContent::write(path, {});
    } else if (obstacle == QLatin1String("text")) {
        FileContent::write(path, "This is a plain text file.\n");
    } else if (obstacle == QLatin1String("read-only")) {
        makeOlderOutput(format, path);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    } else if (obstacle == QLatin1String("too wide")) {
        makeOlderOutput(format, path);
        m_grid = std::make_unique<ResultGrid>();
        // The loop runs up to and including kMaxSheetColumns, which gives one column more than a
        // worksheet can hold.
        for (int column = 0; column <= XlsxWorkbookWriter::kMaxSheetColumns; ++column)
            m_grid->addColumn(QStringLiteral("Field %1").arg(column), 100);
        // One row is needed, or the run would end as EmptyGrid before the limit on columns is
        // looked at.
        m_grid->appendRow(QStringList(m_grid->columnCount(), QStringLiteral("x")));
    } else if (const QString problem = SpecialFile::make(obstacle, path); !problem.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(obstacle, problem)));
    }
    const QString kind = SpecialFile::kindOf(path);
    // Only a regular file is read. Opening a FIFO that has no writer would block the test.
    const QByteArray before = kind == QLatin1String("file") ? FileContent::of(path) : QByteArray();

    m_prompter.expectError(QDir::toNativeSeparators(path));
    QCOMPARE(run(req), ExportRun::Outcome::Failed);
    QVERIFY(m_prompter.allAnswered());
    const QString error = m_prompter.prompts().first().text;
    QVERIFY2(error.contains(cause), qPrintable(error));
    QCOMPARE(m_host.events, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")}));
    // Left as it was: no backup, no temporary or journal file beside it.
    QCOMPARE(SpecialFile::kindOf(path), kind);
    if (kind == QLatin1String("file"))
        QCOMPARE(FileContent::of(path), before);
    // The target must be the sole entry. This holds for every obstacle, as each was made under the
    // target's own name.
    QCOMPARE(folderEntries(), QStringList{QFileInfo(path).fileName()});
}

void TestExportRun::fullDiskLeavesTheOldFileAndTheBackup()
{
    // Enough text to pass the limit: from row 10000 on, each row holds at least 15 characters,
    // such as "m10000.eml" and "10000", so those rows alone exceed 150,000 bytes against a limit
    // of 65,536.
    fillOrders(20000);
    const ExportRequest req = request(QStringLiteral("csv"));
    FileContent::write(req.target.filePath(), "old export");
    m_prompter.expectError(QDir::toNativeSeparators(req.target.filePath()));
    {
        const FileSizeLimit limit(64 * 1024);
        QCOMPARE(run(req), ExportRun::Outcome::Failed);
    }
    QVERIFY(m_prompter.allAnswered());
    // The system's own text for a write beyond the file size limit; it must reach the user and not
    // be replaced by a general message.
    QVERIFY2(m_prompter.prompts().first().text.contains(QLatin1String("File too large")),
             qPrintable(m_prompter.prompts().first().text));
    QCOMPARE(FileContent::of(req.target.filePath()), QByteArray("old export"));
    const QString backup = m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-09.csv"));
    QCOMPARE(FileContent::of(backup), QByteArray("old export"));
    // The old export and its backup. Hidden files are counted too, so a half-written temporary
    // file would make three.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestExportRun::workbookExportClearsLeftovers()
{
    fillOrders();
    const QString leftover = m_dir->filePath(QStringLiteral(".Quorvix-Ab12Cd.tmp"));
    FileContent::write(leftover, "left by an export that was killed");
    const QString inUse = m_dir->filePath(QStringLiteral(".Quorvix-Ef34Gh.tmp"));
    FileContent::write(inUse, "being written by another export");
    // Stands for another export that is still writing. The file must stay open until the run is
    // over, because closing it releases the lock.
    QFile held(inUse);
    QVERIFY(held.open(QIODevice::ReadOnly));
    // An flock() lock belongs to this opening of the file, so it also holds against a second
    // opening within the same process. That is how one process can play both exports.
    QCOMPARE(::flock(held.handle(), LOCK_EX), 0);
    QCOMPARE(run(request(QStringLiteral("xlsx"))), ExportRun::Outcome::Completed);
    // The workbook's own scratch file is gone too.
    QCOMPARE(folderEntries(),
             (QStringList{QStringLiteral(".Quorvix-Ef34Gh.tmp"), QStringLiteral("Orders.xlsx")}));
}

void TestExportRun::secondRunWhileOneRunsIsRefused()
{
    fillOrders(3);
    ExportRun exportRun({m_prompter, m_translator, m_host, m_writers, [this] {
                             return m_now;
                         }});
    const ExportRequest req = request(QStringLiteral("txt"));
    QList<ExportRun::Outcome> nested;
    // Starts a run on the same ExportRun from inside the first one, at each progress step. A
    // nested run that went ahead would report progress itself and end up here again.
    m_host.onProgress = [&] {
        nested << exportRun.run(*m_grid, req);
    };
    QCOMPARE(exportRun.run(*m_grid, req), ExportRun::Outcome::Completed);
    // Without this check the loop below would pass even if the callback had never been called.
    QVERIFY(!nested.isEmpty());
    for (ExportRun::Outcome outcome : nested)
        QCOMPARE(outcome, ExportRun::Outcome::AlreadyRunning);
    // The mark of a running export must be cleared at the end, or this object would refuse every
    // later run.
    QVERIFY(!exportRun.isRunning());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
}

void TestExportRun::commandLineRequest_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("older");
    // How the written file must begin, which tells the formats apart: a quoted heading with a
    // comma for csv, a bare heading line for txt, and "PK", the start of a ZIP archive, for xlsx.
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("format from the extension, letter case ignored, folder made")
        << "deep/er/Orders.CSV"
        << "" << false << QByteArray("\"File Name\",");
    // A format that is given decides, whatever the extension: "orders.dat" is written as txt and
    // keeps its name.
    QTest::newRow("format given, any extension, backup taken")
        << "orders.dat"
        << "txt" << true << QByteArray("File Name\r\n");
    QTest::newRow("no extension, backup taken") << "orders"
                                                << "xlsx" << true << QByteArray("PK");
}

void TestExportRun::commandLineRequest()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(bool, older);
    QFETCH(QByteArray, start);
    fillOrders();
    const QString path = m_dir->filePath(file);
    // Works only for the rows whose folder already exists. The first row has no older file, since
    // its folders are made by the run.
    if (older)
        FileContent::write(path, "before");
    const ExportRequest req = ExportRequest::forFile(path, format);
    QCOMPARE(req.askToOpenFolder, false);
    QCOMPARE(run(req), ExportRun::Outcome::Completed);
    QVERIFY(FileContent::of(path).startsWith(start));
    // The expected name comes from a target built from the same path, so it also fits names with
    // an unusual extension or none.
    if (older)
        QCOMPARE(FileContent::of(OutputTarget::fromFile(path).backupPath(kMarch5)),
                 QByteArray("before"));
}

void TestExportRun::ordersDatabaseDeclinedEndsQuietly()
{
    fillNotifications({"a.eml|Shareit|R1|1|Tool|1"});
    ExportRequest req = request(QStringLiteral("mdb"));
    req.askToOpenFolder = true;
    // The complete text of the question, line breaks included. Other tests script only its last
    // part.
    m_prompter.expectQuestion(false, QStringLiteral("File '") +
                                         QDir::toNativeSeparators(req.target.filePath()) +
                                         QStringLiteral("'\ndoes not exist. \nDo you want to "
                                                        "create a new database ?"));
    QCOMPARE(run(req), ExportRun::Outcome::NotWritten);
    QVERIFY2(m_prompter.allAnswered(), "no completion question after the answer No");
    // The display is already up when the question is asked, so it has to be hidden again after a
    // No.
    QCOMPARE(m_host.events, QStringList({QStringLiteral("shown"), QStringLiteral("hidden")}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestExportRun::ordersDatabaseCountsRecordsAndKeepsABackup()
{
    // The rows differ on purpose: two ordinary orders, one with a product that is not known, and
    // one without a reference, which gets no order ID.
    fillNotifications({"a.eml|Shareit|R1|1|Tool|1", "b.eml|Shareit|R2|2|Tool|1",
                       "c.eml|AllSoft|R3|3|Mystery|1", "d.eml|PayPro||4|Tool|1"});
    ExportRequest req = request(QStringLiteral("mdb"));
    req.askToOpenFolder = true;
    // One ExportRun serves all three exports below, because the test follows how its counts change
    // from run to run.
    ExportRun exportRun({m_prompter, m_translator, m_host, m_writers, [this] {
                             return m_now;
                         }});

    // The prompts are expected in this order. The unknown product is reported, yet its row is
    // still stored, so all four records are added.
    m_prompter.expectQuestion(true, QStringLiteral("Do you want to create a new database ?"))
        .expectRepeatedMessage(false, QStringLiteral("Unknown Program-Mystery"))
        .expectQuestion(false, QStringLiteral("Would you like to open Output folder?"));
    QCOMPARE(exportRun.run(*m_grid, req), ExportRun::Outcome::Completed);
    QVERIFY(m_prompter.allAnswered());
    QCOMPARE(exportRun.recordCounts()->added, 4);
    QCOMPARE(exportRun.recordCounts()->skipped, 0);
    const QStringList firstExport =
        OrdersTestSupport::stored(req.target.filePath(), QStringLiteral("OrderID"));

    // The same grid again: the keyed orders are there; the box is told to show no more of them.
    m_host = RecordingHost();
    m_now = m_now.addSecs(1);
    // Three rows are duplicates, but one message is expected, because its answer silences that
    // kind. The message about the unknown product is a different kind and still comes, even though
    // its row is then skipped.
    m_prompter
        .expectRepeatedMessage(true, QStringLiteral("Order Shareit-R1-1 is already in the "
                                                    "database !"))
        .expectRepeatedMessage(false, QStringLiteral("Unknown Program-Mystery"))
        .expectQuestion(false, QStringLiteral("Would you like to open Output folder?"));
    QCOMPARE(exportRun.run(*m_grid, req), ExportRun::Outcome::Completed);
    QVERIFY(m_prompter.allAnswered());
    // The record without an order ID cannot be recognised as a duplicate, so it is added again: 1
    // added, 3 skipped, and two "<null>" entries in the list below.
    QCOMPARE(exportRun.recordCounts()->added, 1);
    QCOMPARE(exportRun.recordCounts()->skipped, 3);
    QCOMPARE(m_host.events.mid(m_host.events.size() - 2),
             QStringList({QStringLiteral("records 1/3"), QStringLiteral("hidden")}));
    // The backup is SQLite's copy of the database: the same records, not the same bytes.
    const QString backup = m_dir->filePath(QStringLiteral("Orders_backup_05-03-24 14-07-10.mdb"));
    QCOMPARE(OrdersTestSupport::stored(backup, QStringLiteral("OrderID")), firstExport);
    QCOMPARE(
        OrdersTestSupport::stored(req.target.filePath(), QStringLiteral("OrderID")),
        QStringList({"Shareit-R1-1", "Shareit-R2-2", "AllSoft-R3-Unknown", "<null>", "<null>"}));

    // Another format leaves no counts behind.
    QCOMPARE(exportRun.run(*m_grid, request(QStringLiteral("csv"))), ExportRun::Outcome::Completed);
    // The counts belong to the latest run, and a csv export has none, so the 1 and 3 of the
    // previous run must be gone.
    QVERIFY(!exportRun.recordCounts());
}

void TestExportRun::ordersDatabaseErrorKeepsTheRowsBefore()
{
    // The second row has a quantity that is not a number. The third is valid and shows whether the
    // export stops at the error or goes on.
    fillNotifications(
        {"a.eml|Shareit|R1|1|Tool|1", "b.eml|Shareit|R2|2|Tool|many", "c.eml|Shareit|R3|3|Tool|1"});
    ExportRequest req = request(QStringLiteral("mdb"));
    req.askToOpenFolder = true;
    ExportRun exportRun({m_prompter, m_translator, m_host, m_writers, [this] {
                             return m_now;
                         }});
    // The error must name the row, counted from 1, along with its message file, the column and the
    // value, so that the user can find the entry.
    m_prompter.expectQuestion(true, QStringLiteral("Do you want to create a new database ?"))
        .expectError(QStringLiteral("Cannot write to the orders database \"") +
                     QDir::toNativeSeparators(req.target.filePath()) +
                     QStringLiteral("\": row 2 (message file \"b.eml\"): column \"Quantity\": "
                                    "'many'"));
    QCOMPARE(exportRun.run(*m_grid, req), ExportRun::Outcome::Failed);
    QVERIFY2(m_prompter.allAnswered(), "no completion question after an error");
    // The first row was stored before the error and stays stored, so the counts are reported
    // although the run failed.
    QCOMPARE(exportRun.recordCounts()->added, 1);
    // One progress step for the one record added. Neither the faulty row nor the one after it
    // moves the display.
    QCOMPARE(m_host.events, QStringList({QStringLiteral("shown"), QStringLiteral("moved 0"),
                                         QStringLiteral("records 1/0"), QStringLiteral("hidden")}));
    QCOMPARE(OrdersTestSupport::stored(req.target.filePath(), QStringLiteral("OrderID")),
             QStringList{"Shareit-R1-1"});
}

void TestExportRun::ordersDatabaseFailedCommitCountsNothing()
{
    const ExportRequest req = request(QStringLiteral("mdb"));
    // The database exists beforehand, so no question is asked, and its size is known when the
    // limit is set.
    makeOlderOutput(QStringLiteral("mdb"), req.target.filePath());
    QStringList rows;
    for (int r = 0; r < 3000; ++r)
        rows << QStringLiteral("m%1.eml|Shareit|R%1|%1|%2|1").arg(r).arg(QString(200, u'p'));
    fillNotifications(rows);
    const QString expectedError = QStringLiteral("Cannot write to the orders database \"") +
                                  QDir::toNativeSeparators(req.target.filePath()) +
                                  QLatin1Char('"');
    m_prompter.expectError(expectedError);
    ExportRun exportRun({m_prompter, m_translator, m_host, m_writers, [this] {
                             return m_now;
                         }});
    {
        // The database may not grow by more than a few pages: its commit fails.
        const FileSizeLimit limit(QFileInfo(req.target.filePath()).size() + 8192);
        QCOMPARE(exportRun.run(*m_grid, req), ExportRun::Outcome::Failed);
    }
    QVERIFY(m_prompter.allAnswered());
    const QString error = m_prompter.prompts().first().text;
    QVERIFY2(error.contains(QLatin1String("nothing of this export was stored")), qPrintable(error));
    // Unlike after an error in a single row, nothing at all was kept here, so even a count of zero
    // would be wrong: there must be no counts.
    QVERIFY2(!exportRun.recordCounts(), "no counts of rows that were not stored");
    // as_const() keeps the loop from detaching the shared list, which would copy it.
    for (const QString &event : std::as_const(m_host.events))
        QVERIFY2(!event.startsWith(QLatin1String("records")), qPrintable(event));
    // Read after the limit has ended. The database must still open, and must hold no orders, as
    // when it came from the template.
    QCOMPARE(OrdersTestSupport::stored(req.target.filePath(), QStringLiteral("OrderID")),
             QStringList());
}

// The tests need no window system, so this main() sets up a QCoreApplication. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_exportrun.moc"
