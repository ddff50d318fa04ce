/*
 * Starts parsing runs through ParsingHarness on fixtures and on mail and templates written for the
 * test, then reads back the outcome, the grid, the prompts and the progress. init() provides a
 * fresh folder, into which write() and writeTemplate() put the files. The harness itself is shared
 * by the tests, so what it reports is read right after the run it belongs to. Refusals are the
 * exception: StartRefusal is asked directly, with plain counts and no run. Where the number of
 * jobs is a data column, the same result is expected from one job and from several.
 */
#include "lang/LanguageFileReader.h"
#include "MimeMessageBuilder.h"
#include "parsing/ParsingNotes.h"
#include "parsing/StartRefusal.h"
#include "ParsingHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum stand in a column of test data, which QTest keeps by meta type; it has to come
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(StartRefusal::Reason)

// The parsing run of START, on fixtures and generated messages: its columns, rows, messages,
// progress and STOP.
class TestParsingRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void refusals_data();
    void refusals();
    void missingTemplateIsReportedAndPassedOver();
    void onlyMissingTemplatesGiveFixedColumns();
    void unreadableTemplateEndsTheRun();
    void fromOffLeavesNoFromColumn();
    void skippedAvangateFirstFileMakesNoRow_data();
    void skippedAvangateFirstFileMakesNoRow();
    void repeatedFieldMakesOneColumn();
    void shareitFirstRowMakesResellerColumns();
    void stopWhileTheSecondOfTenLoads_data();
    void stopWhileTheSecondOfTenLoads();
    void columnWidths();
    void dateColumn();
    void stillEncodedMessageIsReportedAndKeepsItsRow();
    void unreadableFilesAreSkippedAndTheRunGoesOn_data();
    void unreadableFilesAreSkippedAndTheRunGoesOn();
    void mixedRunLinesUpRowsInBothOrders_data();
    void mixedRunLinesUpRowsInBothOrders();

private:
    // A generated message file in the test's folder.
    QString write(const QString &name, const MimeMessageBuilder &message);
    QString writeTemplate(const QString &name, const QByteArray &lines);

    std::unique_ptr<QTemporaryDir> m_dir;
    ParsingHarness m_harness;
};

void TestParsingRun::init()
{
    // QTest calls init() before each data row, too. Replacing the pointer deletes the previous
    // folder with its files, so names such as t.txt can be used again.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A MimeMessageBuilder left at its defaults makes a message with the order number 1001, on which
// later tests count.
QString TestParsingRun::write(const QString &name, const MimeMessageBuilder &message)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(message.build()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Writes the bytes as they are, so a test picks its own line ends: both LF and CRLF occur below.
QString TestParsingRun::writeTemplate(const QString &name, const QByteArray &lines)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestParsingRun::refusals_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("templates");
    QTest::addColumn<int>("checked");
    QTest::addColumn<StartRefusal::Reason>("reason");
    QTest::addColumn<QString>("text");
    using R = StartRefusal::Reason;
    // With zero everywhere all three refusals would apply; the empty file list takes precedence.
    QTest::newRow("no file, even without templates")
        << 0 << 0 << 0 << R::EmptyFileList << "File list is empty! Add files in the FILES tab.";
    QTest::newRow("no template") << 3 << 0 << 0 << R::EmptyTemplateList
                                 << "Templates list is empty! Add templates in the TEMPLATES tab.";
    QTest::newRow("templates, none checked")
        << 3 << 2 << 0 << R::NothingChecked
        << "No one template is checked! Check at least one template.";
    QTest::newRow("ready") << 1 << 1 << 1 << R::None << "";
}

void TestParsingRun::refusals()
{
    QFETCH(int, files);
    QFETCH(int, templates);
    QFETCH(int, checked);
    QFETCH(StartRefusal::Reason, reason);
    QFETCH(QString, text);
    QCOMPARE(StartRefusal::check(files, templates, checked), reason);
    // A default-constructed reader is expected to give the English text, and for None an empty
    // one.
    QCOMPARE(StartRefusal::text(reason, LanguageFileReader()), text);
}

void TestParsingRun::missingTemplateIsReportedAndPassedOver()
{
    const QString missing = m_dir->filePath(u"deleted.txt"_s);
    const QString existing = writeTemplate(u"order.txt"_s, "Order: {{Order}}\r\n");
    // The missing template comes first, so the run has to pass over it to reach the one that
    // exists.
    const ParsingOutcome outcome =
        m_harness.run({ParsingHarness::mail(u"single/plain-utf8.eml"_s)}, {missing, existing});
    QCOMPARE(outcome.status, ParsingOutcome::Status::Completed);
    QCOMPARE(m_harness.prompts(),
             QStringList{u"message: File \r\n"_s + missing + u"\r\n doesn't exist!"_s});
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"From"_s, u"Order"_s}));
    // Columns 0 and 1 are File Name and From, so the first field of the template is in column 2.
    QCOMPARE(m_harness.grid().cell(0, 2), u"1001"_s);
}

void TestParsingRun::onlyMissingTemplatesGiveFixedColumns()
{
    const QString missing = m_dir->filePath(u"deleted.txt"_s);
    const ParsingOutcome outcome =
        m_harness.run({ParsingHarness::mail(u"single/plain-utf8.eml"_s)}, {missing});
    QCOMPARE(outcome.status, ParsingOutcome::Status::NothingToDo);
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"From"_s}));
    QCOMPARE(m_harness.grid().rowCount(), 0);
    // No start of files was announced: a run that gets to its files leaves their number here, as
    // the 10 in the stop test below.
    QCOMPARE(m_harness.filesStarting(), -1);
    QCOMPARE(m_harness.prompts().size(), 1);
}

void TestParsingRun::unreadableTemplateEndsTheRun()
{
    // A folder exists but cannot be read as a file.
    const QString folder = m_dir->filePath(u"folder.txt"_s);
    // The folder passes a test for existence and fails on reading, which ends the run, while a
    // template that is not there is just reported.
    QVERIFY(QDir().mkdir(folder));
    const ParsingOutcome outcome =
        m_harness.run({ParsingHarness::mail(u"single/plain-utf8.eml"_s)}, {folder});
    QCOMPARE(outcome.status, ParsingOutcome::Status::Failed);
    QVERIFY2(outcome.error.contains(folder), qPrintable(outcome.error));
    QCOMPARE(m_harness.prompts(), QStringList{u"error: "_s + outcome.error});
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"From"_s}));
    QCOMPARE(m_harness.grid().rowCount(), 0);
}

void TestParsingRun::fromOffLeavesNoFromColumn()
{
    const QString rules = writeTemplate(u"t.txt"_s, "Order: {{Order}}\nTotal: {{Total}}\n");
    ParsingOptions options;
    options.showFrom = false;
    m_harness.run({ParsingHarness::mail(u"single/plain-utf8.eml"_s)}, {rules}, options);
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"Order"_s, u"Total"_s}));
    QCOMPARE(m_harness.row(0).value(u"Total"_s), u"25.00 EUR"_s);
}

void TestParsingRun::skippedAvangateFirstFileMakesNoRow_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("file by file") << 1;
    QTest::newRow("three threads") << 3;
}

void TestParsingRun::skippedAvangateFirstFileMakesNoRow()
{
    QFETCH(int, jobs);
    const QString plain = write(u"plain.eml"_s, MimeMessageBuilder());
    ParsingOptions options;
    options.jobs = jobs;
    const ParsingOutcome outcome =
        m_harness.run({ParsingHarness::mail(u"resellers/avangate-refund.eml"_s),
                       ParsingHarness::mail(u"resellers/avangate-new-order.eml"_s), plain},
                      {ParsingHarness::templateFile(u"resellers/avangate.txt"_s)}, options);
    QCOMPARE(outcome.status, ParsingOutcome::Status::Completed);
    // Three files and two rows. The refund comes first, so the columns have to be made by the file
    // after it.
    QCOMPARE(m_harness.grid().rowCount(), 2);
    QCOMPARE(m_harness.titles(),
             (QStringList{u"File Name"_s, u"From"_s, u"Reference"_s, u"ProductName"_s,
                          u"Quantity"_s, u"Total"_s, u"Customer"_s, u"Email"_s}));
    QCOMPARE(m_harness.row(0).value(u"File Name"_s), u"avangate-new-order.eml"_s);
    QCOMPARE(m_harness.row(0).value(u"Reference"_s), u"4710325"_s);
    QCOMPARE(m_harness.row(1).value(u"File Name"_s), u"plain.eml"_s);
    QCOMPARE(m_harness.row(1).value(u"From"_s), u"jane@example.test"_s);
    // Percent of the files before the current one, rounded down: 0 * 100 / 3 = 0, 1 * 100 / 3 =
    // 33, 2 * 100 / 3 = 66. The skipped file counts.
    QCOMPARE(m_harness.positions(), (QList<int>{0, 33, 66}));
}

void TestParsingRun::repeatedFieldMakesOneColumn()
{
    const QString rules = writeTemplate(u"t.txt"_s, "Name: {{Name}}\r\nEmail: {{Name}}\r\n");
    // Has no Name line, so the first rule finds nothing and the second one, which looks for Email,
    // fills the column both share.
    const QString first = write(u"1.eml"_s, MimeMessageBuilder().body("Email: a@b.test\r\n"));
    const QString second = write(u"2.eml"_s, MimeMessageBuilder().body("Name: Ann\r\n"));
    m_harness.run({first, second}, {rules});
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"From"_s, u"Name"_s}));
    QCOMPARE(m_harness.prompts(), QStringList{u"message: Column already exists !"_s});
    // The repetition is a fallback for the first rule's cell.
    QCOMPARE(m_harness.grid().cell(0, 2), u"a@b.test"_s);
    QCOMPARE(m_harness.grid().cell(1, 2), u"Ann"_s);
}

void TestParsingRun::shareitFirstRowMakesResellerColumns()
{
    const QString plain = write(u"plain.eml"_s, MimeMessageBuilder());
    m_harness.run({ParsingHarness::mail(u"resellers/shareit-order.eml"_s), plain},
                  {ParsingHarness::templateFile(u"resellers/shareit.txt"_s)});
    // The ShareIt message brings OrderDate, OrderNumber and ProductName along, and these stand
    // before the template's own fields, of which Reference at index 5 is the first.
    QCOMPARE(m_harness.titles().mid(0, 5), (QStringList{u"File Name"_s, u"From"_s, u"OrderDate"_s,
                                                        u"OrderNumber"_s, u"ProductName"_s}));
    QCOMPARE(m_harness.titles().at(5), u"Reference"_s);
    const QMap<QString, QString> plainRow = m_harness.row(1);
    // An empty cell and a dash differ: no rule asks for OrderNumber in a plain message, while the
    // Reference rule was applied and found nothing.
    QCOMPARE(plainRow.value(u"OrderNumber"_s), QString());
    QCOMPARE(plainRow.value(u"Reference"_s), u"-"_s);
}

void TestParsingRun::stopWhileTheSecondOfTenLoads_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("file by file") << 1;
    QTest::newRow("four threads") << 4;
}

void TestParsingRun::stopWhileTheSecondOfTenLoads()
{
    QFETCH(int, jobs);
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << write(u"mail%1.eml"_s.arg(i), MimeMessageBuilder());
    const QString rules = writeTemplate(u"t.txt"_s, "Order: {{Order}}\n");
    ParsingOptions options;
    options.jobs = jobs;
    // The last argument stops the run at index 1, the second file. That file still gets its row,
    // and with four threads, files begun behind it must leave none.
    const ParsingOutcome outcome = m_harness.run(files, {rules}, options, 1);
    QCOMPARE(outcome.status, ParsingOutcome::Status::Stopped);
    QCOMPARE(m_harness.grid().rowCount(), 2);
    // Progress is told for files 0 and 1 of ten, so 0 and 10 percent; filesStarting() still gives
    // the whole list.
    QCOMPARE(m_harness.positions(), (QList<int>{0, 10}));
    QCOMPARE(m_harness.filesStarting(), 10);
}

void TestParsingRun::columnWidths()
{
    const QString rules = writeTemplate(
        u"t.txt"_s, "Quantity: {{Quantity}}\nOptions: {{SelectedOptions}}\nOrder: {{Order}}\n");
    ParsingOptions options;
    options.showDate = true;
    m_harness.run({ParsingHarness::mail(u"resellers/paypro-order.eml"_s)}, {rules}, options);
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"From"_s, u"Date"_s, u"OrderDate"_s,
                                              u"Quantity"_s, u"SelectedOptions"_s, u"Order"_s}));
    QList<int> widths;
    for (int column = 0; column < m_harness.grid().columnCount(); ++column)
        widths << m_harness.grid().width(column);
    // The widths follow the titles one by one: 250 for File Name, 80 for From, 130 for Date and so
    // on to Order with 100. OrderDate is no template field here; the PayPro message brings it.
    QCOMPARE(widths, (QList<int>{250, 80, 130, 100, 70, 120, 100}));
}

void TestParsingRun::dateColumn()
{
    const QString rules = writeTemplate(u"t.txt"_s, "Order: {{Order}}\n");
    const QString undated = write(u"undated.eml"_s, MimeMessageBuilder().without("Date"));
    ParsingOptions options;
    options.showFrom = false;
    options.showDate = true;
    // The Date column shows local time, so the expected hour needs Berlin as the time zone, which
    // in winter is one hour ahead of UTC.
    m_harness.run({ParsingHarness::mail(u"single/plain-utf8.eml"_s), undated}, {rules}, options);
    QCOMPARE(m_harness.titles(), (QStringList{u"File Name"_s, u"Date"_s, u"Order"_s}));
    // 14:30 UTC is 15:30 in Berlin.
    QCOMPARE(m_harness.grid().cell(0, 1), u"2024-03-05 15:30:00"_s);
    QCOMPARE(m_harness.grid().cell(1, 1), QString());
}

void TestParsingRun::stillEncodedMessageIsReportedAndKeepsItsRow()
{
    const QString rules = writeTemplate(u"t.txt"_s, "Order: {{Order}}\n");
    m_harness.run({ParsingHarness::mail(u"multipart/pgp-encrypted.eml"_s)}, {rules});
    QCOMPARE(m_harness.prompts(), QStringList{u"message: IdMessage1->IsEncoded"_s});
    // The row stays although the message is still encoded, with the dash of a rule that found
    // nothing.
    QCOMPARE(m_harness.grid().rowCount(), 1);
    QCOMPARE(m_harness.row(0).value(u"Order"_s), u"-"_s);
}

void TestParsingRun::unreadableFilesAreSkippedAndTheRunGoesOn_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("file by file") << 1;
    QTest::newRow("three threads") << 3;
}

// A file gone since it was listed and a folder in its place: neither has a row, the others keep
// theirs in file order, and the outcome names both with their causes, for one error at the end.
void TestParsingRun::unreadableFilesAreSkippedAndTheRunGoesOn()
{
    QFETCH(int, jobs);
    const QString rules = writeTemplate(u"t.txt"_s, "Order: {{Order}}\n");
    const QString first = write(u"1.eml"_s, MimeMessageBuilder());
    const QString gone = m_dir->filePath(u"gone.eml"_s);
    const QString folder = m_dir->filePath(u"folder.eml"_s);
    // A folder of that name exists, so the failure comes from reading it and not from looking it
    // up, and the cause differs from that of the missing file.
    QVERIFY(QDir().mkdir(folder));
    const QString last = write(u"4.eml"_s, MimeMessageBuilder().body("Order: 4\r\n"));
    ParsingOptions options;
    options.jobs = jobs;
    const ParsingOutcome outcome = m_harness.run({first, gone, folder, last}, {rules}, options);
    QCOMPARE(outcome.status, ParsingOutcome::Status::Completed);
    QCOMPARE(outcome.skipped, (QList<MessageLoadError>{{gone, u"No such file or directory"_s},
                                                       {folder, u"Is a directory"_s}}));
    // The run itself prompts for neither file; one text is made from the outcome's list
    // afterwards, with a line for each file and no line end after the last.
    QVERIFY(m_harness.prompts().isEmpty());
    QCOMPARE(ParsingNotes::skippedFiles(LanguageFileReader(), outcome.skipped),
             u"These message files could not be read and have no row:\r\n"_s + gone +
                 u": No such file or directory\r\n"_s + folder + u": Is a directory"_s);
    QCOMPARE(m_harness.rowsByTitle(), (QStringList{u"1.eml: From=jane@example.test; Order=1001"_s,
                                                   u"4.eml: From=jane@example.test; Order=4"_s}));
    // The two files without a row still move the progress, by a quarter each.
    QCOMPARE(m_harness.positions(), (QList<int>{0, 25, 50, 75}));
}

void TestParsingRun::mixedRunLinesUpRowsInBothOrders_data()
{
    QTest::addColumn<bool>("resellersFirst");
    QTest::newRow("reseller notifications first") << true;
    QTest::newRow("plain mail first") << false;
}

// Reseller and plain messages in one run: whichever row made the columns, every cell stands under
// its own title and the other cells of a row are empty. The one difference between the orders is
// the state the ShareIt notification leaves: after it, the rule "Quantity  =  {{Quantity}}" has
// lost its blank runs and no longer matches the plain message that holds them.
void TestParsingRun::mixedRunLinesUpRowsInBothOrders()
{
    QFETCH(bool, resellersFirst);
    const QString blankRuns =
        write(u"blank-runs.eml"_s,
              MimeMessageBuilder().body(
                  "Order: 2001\r\nQuantity  =  4\r\nCustomer: Kim\r\nTotal: 9.00 EUR\r\n"));
    const QStringList resellers = {ParsingHarness::mail(u"resellers/shareit-order.eml"_s),
                                   ParsingHarness::mail(u"resellers/avangate-new-order.eml"_s),
                                   ParsingHarness::mail(u"resellers/paypro-order.eml"_s)};
    const QStringList plain = {ParsingHarness::mail(u"single/plain-utf8.eml"_s), blankRuns};
    const QStringList files = resellersFirst ? resellers + plain : plain + resellers;
    ParsingOptions options;
    options.showDate = false;
    m_harness.run(files, {ParsingHarness::templateFile(u"mixed.txt"_s)}, options);

    // Reseller mail first means the ShareIt message has changed the rule before blank-runs.eml is
    // scanned, so its Quantity is a dash; with plain mail first it is 4.
    const QString blankRunsQuantity = resellersFirst ? u"-"_s : u"4"_s;
    // rowsByTitle() names a row's cells in alphabetical order and leaves out the empty ones: the
    // avangate row lacks OrderDate, which the run has as a column. A dash is a value and stays.
    QStringList expected = {
        u"shareit-order.eml: Customer=-; From=Shareit; OrderDate=2024-03-08; "
        "OrderNumber=81234567; ProductName=Quorvix Pro; Quantity=2; Reference=81234567; Total=-"_s,
        u"avangate-new-order.eml: Customer=-; From=Avangate; Quantity=1; Reference=4710325; "
        "Total=49.00 USD"_s,
        u"paypro-order.eml: Customer=Sofía Ramírez; From=PayPro; OrderDate=2024-03-08; "
        "Quantity=3; Reference=7000123; Total=-"_s,
        u"plain-utf8.eml: Customer=Jürgen Groß; From=jane@example.test; Quantity=-; "
        "Reference=1001; Total=25.00 EUR"_s,
        u"blank-runs.eml: Customer=Kim; From=jane@example.test; Quantity="_s + blankRunsQuantity +
            u"; Reference=2001; Total=9.00 EUR"_s,
    };
    // The list is written for resellers first, as three rows and two. Moving the last two to the
    // front gives the other order.
    if (!resellersFirst)
        expected = expected.mid(3) + expected.mid(0, 3);
    QCOMPARE(m_harness.rowsByTitle(), expected);
    // row() maps titles to cells, so its size equals the column count only if no title occurs
    // twice.
    for (int row = 0; row < m_harness.grid().rowCount(); ++row)
        QCOMPARE(m_harness.row(row).size(), m_harness.grid().columnCount());
}

QTEST_GUILESS_MAIN(TestParsingRun)
#include "tst_parsingrun.moc"
