/*
 * Starts the built quorvix-cli as a child process and checks its exit status, its two output
 * streams and the files it leaves. Most tests go through one helper that waits for the process and
 * hands back what it wrote; those that need a special standard output or two processes at once
 * drive QProcess themselves. Messages come from the shared test data or are written into a
 * temporary folder of the test's own, so no test relies on files made by another. Where access
 * rights matter, the program is started through setpriv as the user 65534, because root may read a
 * file whatever its mode says.
 */
#include "common/AppInfo.h"
#include "FileContent.h"
#include "FileSizeLimit.h"
#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "SpecialFile.h"
#include "TestEnvironment.h"

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// The built quorvix-cli, run as a user would run it.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test fills the table from the slot with the ending _data and then runs the slot of the
    // same name once for each row.
    void options_data();
    void options();
    void showJsonIsOneObjectPerFile();
    void showExplainCarriesTheRulesAsParseDoes();
    void checkGuardsATemplateWithTheMessagesOfAMailbox();
    void checkForAnUnprivilegedUser();
    void parseExcelPutsAByteOrderMarkBeforeTheCsv();
    void twoProcessesStoreEachOrderOnce();
    void mailboxesGiveARowPerMessage();
    void everyResellerIntoOneDatabase();
    void olderDatabaseIsUpgradedOnlyWithUpgrade();
    void unreadableFilesAreSkipped();
    void unreadableFilesAreSkippedForAnUnprivilegedUser();
    void unreadableMaildirMessageIsSkipped();
    void damagedOutlookFileIsOneMessage_data();
    void damagedOutlookFileIsOneMessage();
    void htmlAsText();
    void showOutputThatCannotBeWritten_data();
    void showOutputThatCannotBeWritten();
    void parseRefusesATargetThatIsNoRegularFile_data();
    void parseRefusesATargetThatIsNoRegularFile();

private:
    // What one finished run gave. An exitCode of -1 stands for a process that did not start or did
    // not end in time; err then holds the text of QProcess instead of the program's own.
    struct Result {
        int exitCode;
        QString out;
        QString err;
        QByteArray outBytes; // as written: decoding drops a byte-order mark
    };
    // `prefix`: a program that starts quorvix-cli (setpriv), with its own arguments.
    static Result run(const QStringList &arguments, const QStringList &prefix = {});
    // A parse that could not read one file: the rows of the files read, captioned `captions` in
    // this order, the file and its cause (`skipped`) on standard error under `heading` (that of
    // message files unless given), exit status 1.
    static void checkOneSkipped(const Result &result, const QStringList &captions,
                                const QString &skipped,
                                const QString &heading = QStringLiteral(
                                    "These message files could not be read and have no row:"));
};

TestCli::Result TestCli::run(const QStringList &arguments, const QStringList &prefix)
{
    QProcess process;
    const QString cli = TestEnvironment::binDir() + QStringLiteral("/quorvix-cli");
    // With a prefix, its first entry is the program to start, and the path of quorvix-cli follows
    // the prefix's remaining arguments: setpriv --reuid=65534 ... -- quorvix-cli parse .... The
    // "--" at the end of such a prefix keeps setpriv from taking the options of quorvix-cli for
    // its own.
    if (prefix.isEmpty())
        process.start(cli, arguments);
    else
        process.start(prefix.first(), prefix.mid(1) + QStringList{cli} + arguments);
    // One minute is the limit for a run, so a hanging program fails its test instead of stopping
    // the whole suite. The QProcess ends a child that is still running when it goes out of scope.
    if (!process.waitForFinished(60000))
        return {-1, {}, process.errorString(), {}};
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitCode(), QString::fromUtf8(out),
            QString::fromUtf8(process.readAllStandardError()), out};
}

// A row holds the arguments, the exit status and a part of the text for each stream. The rows show
// the scheme of the statuses: 0 for a run that did its work, 1 when a named file or folder could
// not be read, 2 when the command line itself is wrong.
void TestCli::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutPart");
    QTest::addColumn<QString>("stderrPart");

    const QString version = QStringLiteral("Quorvix ") + AppInfo::versionText() + QLatin1Char('\n');
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: quorvix-cli"
                            << "";
    // The same usage text is an answer or a complaint depending on the call: asked for with --help
    // it goes to standard output with status 0, without arguments it goes to standard error with
    // status 2.
    QTest::newRow("nothing") << QStringList() << 2 << ""
                             << "Usage: quorvix-cli";
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << ""
                             << "'--frobnicate'";
    QTest::newRow("--help lists show")
        << QStringList{"--help"} << 0
        << "show [--json] [--html-as-text] [-t TEMPLATE... [--explain]] FILE..."
        << "";
    QTest::newRow("show --help") << QStringList{"show", "--help"} << 0 << "Usage: quorvix-cli show"
                                 << "";
    QTest::newRow("show without a file") << QStringList{"show"} << 2 << ""
                                         << "no file given";
    QTest::newRow("show, unknown option") << QStringList{"show", "--xml", "a.eml"} << 2 << ""
                                          << "'--xml'";
    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/");
    const QString missing = mail + QStringLiteral("no-such.eml");
    // The missing file comes first on purpose: the message after it must still be shown, and the
    // status 1 is kept although the last file was read.
    QTest::newRow("show, a missing file among others")
        << QStringList{"show", missing, mail + "single/plain-utf8.eml"} << 1
        << "Subject:            Order 1001"
        << QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing);
    // The note goes to standard error, so the JSON on standard output stays readable for scripts,
    // and a note alone leaves the status at 0.
    QTest::newRow("show, a still-encoded message: its note")
        << QStringList{"show", "--json", mail + "multipart/pgp-encrypted.eml"} << 0
        << "\"format\":\"mime\""
        << "pgp-encrypted.eml: IdMessage1->IsEncoded";
    const QString plainTemplate =
        TestEnvironment::dataDir() + QStringLiteral("/templates/utf8-plain.txt");
    QTest::newRow("parse --help tells of --excel")
        << QStringList{"parse", "--help"} << 0 << "--excel"
        << "";
    // No --format is given here, so the "txt" in the complaint is taken from the extension of
    // out.txt.
    QTest::newRow("parse --excel into a text report")
        << QStringList{"parse", "-t", plainTemplate, "--excel", "-o", "out.txt", mail} << 2 << ""
        << "--excel goes with CSV output, not txt";
    // --format wins over the extension: the target is named out.csv, yet the complaint speaks of
    // xlsx.
    QTest::newRow("parse --excel with another format named")
        << QStringList{"parse",   "-t",       plainTemplate, "--excel", "-o",
                       "out.csv", "--format", "xlsx",        mail}
        << 2 << ""
        << "--excel goes with CSV output, not xlsx";
    const QString missingFolder = mail + QStringLiteral("no-such-folder");
    QTest::newRow("parse, a missing PATH among others")
        << QStringList{"parse", "-t", plainTemplate, missingFolder, mail + "single/plain-utf8.eml"}
        << 1 << "\"File Name\""
        << QStringLiteral("Cannot find \"%1\": no such file or folder").arg(missingFolder);
    // The command line is well formed, so this ends with 1 and not with the 2 of a usage error,
    // even though there is nothing left to parse.
    QTest::newRow("parse, nothing but a missing PATH")
        << QStringList{"parse", "-t", plainTemplate, missing} << 1 << ""
        << QStringLiteral("Cannot find \"%1\": no such file or folder").arg(missing);
    QTest::newRow("parse --help tells of --upgrade and --keep-repeats")
        << QStringList{"parse", "--help"} << 0 << "--upgrade                Upgrade an orders"
        << "";
    QTest::newRow("parse --keep-repeats without an output")
        << QStringList{"parse", "-t", plainTemplate, "--keep-repeats", mail} << 2 << ""
        << "--format, --create, --upgrade and --keep-repeats go with -o FILE";
    // Everything after "--" is a file name. The program therefore tries to open a file called
    // --json and fails with status 1, where an unknown option would have ended it with 2.
    QTest::newRow("show, a file named like an option after --")
        << QStringList{"show", "--", "--json"} << 1 << ""
        << "Cannot open file \"--json\"";
}

void TestCli::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutPart);
    QFETCH(QString, stderrPart);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(stdoutPart), qPrintable(result.out));
    QVERIFY2(result.err.contains(stderrPart), qPrintable(result.err));
    // For the version rows the whole output must match, newline included, so an extra line before
    // or after the version fails the test; the other rows compare a part only.
    if (stdoutPart.startsWith(QLatin1String("Quorvix ")))
        QCOMPARE(result.out, stdoutPart);
}

// What scripts rely on: one JSON object per line and file, with the documented keys.
void TestCli::showJsonIsOneObjectPerFile()
{
    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/");
    const Result result = run({QStringLiteral("show"), QStringLiteral("--json"),
                               mail + QStringLiteral("msg/unicode.msg"),
                               mail + QStringLiteral("headers/date-missing.eml")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // QJsonObject returns its keys sorted, so this list has to be in alphabetical order too. A new
    // key in the output must be added here at its sorted place.
    const QStringList keys = {"charset", "cte",  "date",  "ext",       "file",
                              "format",  "from", "lines", "raw_lines", "subject"};
    for (const QString &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        QCOMPARE(object.keys(), keys);
    }
    const QJsonObject msg = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(msg.value(QStringLiteral("format")).toString(), QStringLiteral("msg"));
    // The date carries the offset from UTC, so the expected text does not depend on the time zone
    // of the machine that runs the test.
    QCOMPARE(msg.value(QStringLiteral("date")).toString(),
             QStringLiteral("2024-03-05T15:30:00+01:00"));
    QCOMPARE(msg.value(QStringLiteral("subject")).toString(),
             QStringLiteral("Заказ № 1001 – Grüße"));
    // A message without a date still has the key, with the value null: the comparison of the keys
    // above would fail if it were left out, and isNull() is false for a key that does not exist.
    const QJsonObject undated = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QVERIFY(undated.value(QStringLiteral("date")).isNull());
}

// Two templates in order and two messages in turn: the ShareIt notification rewrites a rule line
// for the rest of the run, so the next message's rules read it rewritten, as in "parse".
void TestCli::showExplainCarriesTheRulesAsParseDoes()
{
    const QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.txt"));
    const QString second = folder.filePath(QStringLiteral("second.txt"));
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The Quantity rule is written with two spaces on either side of the equals sign. The expected
    // rules below show it with one, which is how the test sees that the line was rewritten.
    file.write("ShareIt Ref # {{Reference}}\r\nQuantity  =  {{Quantity}}\r\n");
    file.close();
    file.setFileName(second);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Total = {{Total}} EUR\n");
    file.close();
    QFile plain(folder.filePath(QStringLiteral("plain.eml")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // This message has nothing of ShareIt in it. If its explanation shows the rewritten rule, the
    // rule must have been carried over from the message before it.
    plain.write(MimeMessageBuilder().body("Quantity = 3\r\n").build());
    plain.close();

    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/");
    const Result result =
        run({QStringLiteral("show"), QStringLiteral("-t"), first, QStringLiteral("-t"), second,
             QStringLiteral("--explain"), QStringLiteral("--json"),
             mail + QStringLiteral("resellers/shareit-order.eml"), plain.fileName()});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // name, value, outcome, template, template line, rule, message line
    QList<QStringList> explained;
    for (const QString &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        const QJsonArray explanations = object.value(QStringLiteral("explanations")).toArray();
        const QJsonArray fields = object.value(QStringLiteral("fields")).toArray();
        // The two arrays run in parallel: explanation i belongs to field i, whose entry is a pair
        // of name and value, hence the at(1) for the value. A difference in length would make the
        // comparison by index meaningless, so it is checked first.
        QCOMPARE(explanations.size(), fields.size());
        for (qsizetype i = 0; i < explanations.size(); ++i) {
            const QJsonObject e = explanations.at(i).toObject();
            QCOMPARE(e.value(QStringLiteral("value")), fields.at(i).toArray().at(1));
            QVERIFY(!e.value(QStringLiteral("why")).toString().isEmpty());
            // Each explanation becomes a plain list of strings, so that one comparison covers them
            // all. The template is cut down to its file name because the temporary folder has
            // another path in each run, and a message line of null stays apart from a line number.
            explained << QStringList{
                e.value(QStringLiteral("name")).toString(),
                e.value(QStringLiteral("value")).toString(),
                e.value(QStringLiteral("outcome")).toString(),
                QFileInfo(e.value(QStringLiteral("template")).toString()).fileName(),
                QString::number(e.value(QStringLiteral("template_line")).toInt()),
                e.value(QStringLiteral("rule")).toString(),
                e.value(QStringLiteral("message_line")).isNull()
                    ? QStringLiteral("null")
                    : QString::number(e.value(QStringLiteral("message_line")).toInt())};
        }
    }
    const QList<QStringList> expected = {
        {"Reference", "81234567", "found", "first.txt", "1", "ShareIt Ref # {{Reference}}", "5"},
        {"Quantity", "2", "found", "first.txt", "2", "Quantity = {{Quantity}}", "10"},
        {"Total", "-", "right_text_missing", "second.txt", "1", "Total = {{Total}} EUR", "12"},
        {"Reference", "-", "no_line_with_left_text", "first.txt", "1",
         "ShareIt Ref # {{Reference}}", "null"},
        {"Quantity", "3", "found", "first.txt", "2", "Quantity = {{Quantity}}", "1"},
        {"Total", "-", "no_line_with_left_text", "second.txt", "1", "Total = {{Total}} EUR",
         "null"}};
    QCOMPARE(explained, expected);
}

// "check --keep" keeps each message of an mbox; "check" passes (0), fails on a changed template
// with the field, expected and found value (1), and names a damaged samples file or a missing
// copy (1).
void TestCli::checkGuardsATemplateWithTheMessagesOfAMailbox()
{
    const QTemporaryDir folder;
    const QString mbox = folder.filePath(QStringLiteral("Orders"));
    // Only the second message has a note, next to its order number. The changed template further
    // down relies on that difference to fail one sample and pass the other.
    MailboxWriter::write(
        mbox,
        MailboxWriter::mbox({MimeMessageBuilder::numberedOrder(1),
                             MimeMessageBuilder().body("Order: 2\r\nNote: paid\r\n").build()}));
    const QString templatePath = folder.filePath(QStringLiteral("orders.txt"));
    QFile file(templatePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Order: {{Order}}\n");
    file.close();
    const QStringList check = {QStringLiteral("check"), QStringLiteral("-t"), templatePath};

    // Keeping writes two things beside the template: copies of the messages in the folder
    // orders.txt.samples and the list orders.txt.samples.json. The steps below damage one after
    // the other. The "#" that separates mailbox and message number in the caption becomes a "-" in
    // the name of the copy.
    Result result = run(check + QStringList{QStringLiteral("--keep"), mbox});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Kept \"Orders#1\" (orders.txt.samples/Orders-1.eml): 1 "
                                        "fields, 0 of them \"-\"\n"
                                        "Kept \"Orders#2\" (orders.txt.samples/Orders-2.eml): 1 "
                                        "fields, 0 of them \"-\"\n"));
    result = run(check);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.endsWith(QStringLiteral("2 samples: 2 passed, 0 failed\n")),
             qPrintable(result.out));

    // Opening for writing only empties the file, so the new rules replace the old one instead of
    // being added to it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The note is taken first now, the order number only where a message has no note.
    file.write("Note: {{Order}}\nOrder: {{Order}}\n");
    file.close();
    // The first message has no note, falls through to the second rule and still gives "1", so it
    // passes. The second gives "paid" from its note where "2" was kept, so it fails, and one
    // failed sample is enough for status 1.
    result = run(check);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QStringLiteral("PASS  Orders#1\n"
                                        "FAIL  Orders#2\n"
                                        "      Order: expected \"2\", found \"paid\"\n"
                                        "2 samples: 1 passed, 1 failed\n"));

    // With the copy gone its sample can no longer be compared. The run has to name both the sample
    // and the path of the copy, so that the user can tell this from a template that no longer
    // fits.
    const QString copy = folder.filePath(QStringLiteral("orders.txt.samples/Orders-1.eml"));
    QVERIFY(QFile::remove(copy));
    result = run(check);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("The copy of the sample \"Orders#1\" cannot be "
                                                "read: \"%1\": No such file or directory")
                                     .arg(copy)),
             qPrintable(result.err));

    const QString list = folder.filePath(QStringLiteral("orders.txt.samples.json"));
    QFile damaged(list);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // JSON cut off in the middle, as a write that broke off would leave it. Nothing is reported on
    // standard output then: a list that cannot be read must not look like a list without samples.
    damaged.write("{\"samples\": [{");
    damaged.close();
    result = run(check);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(
        result.err.contains(QStringLiteral("The samples file \"%1\" cannot be used: ").arg(list)),
        qPrintable(result.err));
}

// A user who may read the template but not write beside it: keeping names the file that could
// not be written and changes nothing; a copy the user may not read fails its sample, named.
void TestCli::checkForAnUnprivilegedUser()
{
    const QTemporaryDir folder;
    // QTemporaryDir makes a folder that its owner alone may enter. Mode 0755 lets the other user
    // reach and read the template but not create anything beside it, which is just the case under
    // test.
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
    const QString templatePath = folder.filePath(QStringLiteral("orders.txt"));
    QFile file(templatePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Order: {{Order}}\n");
    file.close();
    const QString mail = TestEnvironment::dataDir() + QStringLiteral("/mail/single/plain-utf8.eml");
    const QStringList check = {QStringLiteral("check"), QStringLiteral("-t"), templatePath};
    // This first sample is kept by the user who runs the test, so the list and the copy exist and
    // belong to that user before the other one comes in.
    QCOMPARE(run(check + QStringList{QStringLiteral("--keep"), mail}).exitCode, 0);
    const QString list = folder.filePath(QStringLiteral("orders.txt.samples.json"));
    const QByteArray before = FileContent::of(list);
    // User and group both become 65534 and the supplementary groups are dropped; otherwise access
    // could still be granted through a group of the calling user. Changing to another user takes
    // root's rights.
    const QStringList nobody = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                QStringLiteral("--")};

    const QString other =
        TestEnvironment::dataDir() + QStringLiteral("/mail/headers/date-missing.eml");
    Result result = run(check + QStringList{QStringLiteral("--keep"), other}, nobody);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(
                 QStringLiteral("The sample was not kept: Cannot write the file "
                                "\"%1\"")
                     .arg(folder.filePath(QStringLiteral("orders.txt.samples/date-missing.eml")))),
             qPrintable(result.err));
    // The attempt failed at the copy, and the list must not have gained an entry for it: the same
    // bytes as before show that no sample without a copy was recorded.
    QCOMPARE(FileContent::of(list), before);

    const QString copy = folder.filePath(QStringLiteral("orders.txt.samples/plain-utf8.eml"));
    // Mode 0600 closes the copy to anyone but its owner, while the list and the template can still
    // be read. So the check gets as far as this sample and fails there.
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0600) == 0);
    result = run(check, nobody);
    QCOMPARE(result.exitCode, 1);
    // The result goes to both streams: the FAIL line belongs to the report on standard output, the
    // reason for it to standard error.
    QVERIFY2(result.out.startsWith(QStringLiteral("FAIL  plain-utf8.eml\n")),
             qPrintable(result.out));
    QVERIFY2(result.err.contains(QStringLiteral("The copy of the sample \"plain-utf8.eml\" cannot "
                                                "be read: \"%1\": Permission denied")
                                     .arg(copy)),
             qPrintable(result.err));
}

// Covers both kinds of mailbox in one go: an mbox file with two messages and a Maildir with one.
// "show" gets the two paths by name, "parse" only the folder around them, so it also has to find
// the mailboxes by itself.
void TestCli::mailboxesGiveARowPerMessage()
{
    QTemporaryDir dir;
    const QString inbox = dir.filePath(QStringLiteral("Inbox"));
    const QString maildir = dir.filePath(QStringLiteral("Maildir"));
    MailboxWriter::write(inbox, MailboxWriter::mbox({MimeMessageBuilder::numberedOrder(1),
                                                     MimeMessageBuilder::numberedOrder(2)}));
    MailboxWriter::maildir(maildir, {{QStringLiteral("new/1700000000.M1P1.host"),
                                      MimeMessageBuilder::numberedOrder(3)}});
    const QString mixed = TestEnvironment::dataDir() + QStringLiteral("/templates/mixed.txt");

    const Result shown = run({QStringLiteral("show"), QStringLiteral("--json"), inbox, maildir});
    QCOMPARE(shown.exitCode, 0);
    QStringList files;
    for (const QString &line : shown.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        files << QJsonDocument::fromJson(line.toUtf8()).object().value(u"file").toString();
    // "show" names a message by its full path, with "#" and a number counted from 1 for the
    // messages of an mbox. A Maildir message is a file of its own and needs no number.
    QCOMPARE(files, (QStringList{inbox + QStringLiteral("#1"), inbox + QStringLiteral("#2"),
                                 maildir + QStringLiteral("/new/1700000000.M1P1.host")}));

    const Result parsed = run({QStringLiteral("parse"), QStringLiteral("--no-date"),
                               QStringLiteral("-t"), mixed, dir.path()});
    QCOMPARE(parsed.exitCode, 0);
    const QStringList rows = parsed.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line of titles and three messages. The captions here are the bare names without the
    // folder, unlike the paths that "show" gives.
    QCOMPARE(rows.size(), 4);
    QVERIFY2(rows[1].startsWith(QStringLiteral("\"Inbox#1\"")), qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith(QStringLiteral("\"Inbox#2\"")), qPrintable(rows[2]));
    QVERIFY2(rows[3].startsWith(QStringLiteral("\"1700000000.M1P1.host\"")), qPrintable(rows[3]));
}

namespace {

// Copies of a ShareIt order notification, each with its own order number.
QStringList writeShareitOrders(const QString &folder, int count)
{
    QFile source(TestEnvironment::dataDir() + QStringLiteral("/mail/resellers/shareit-order.eml"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray mail = source.readAll();
    QStringList paths;
    // The new numbers run from 70000000 upwards and have eight digits like the one they replace,
    // so for 150 copies the last is 70000149 and the layout of the mail does not change. A failure
    // gives an empty list, which the caller notices by its size.
    for (int i = 0; i < count; ++i) {
        QByteArray copy = mail;
        copy.replace("81234567", QByteArray::number(70000000 + i));
        const QString path = folder + QStringLiteral("/order%1.eml").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size())
            return {};
        paths << path;
    }
    return paths;
}

// The numbers of "Records added: A, already in the database: S" in a program's error output.
QPair<int, int> recordCounts(const QString &err)
{
    static const QRegularExpression counts(
        QStringLiteral("Records added: (\\d+), already in the database: (\\d+)"));
    const QRegularExpressionMatch match = counts.match(err);
    // A line "Records added: 7, already in the database: 0" gives (7, 0). Without such a line the
    // result is (-1, -1), which no real run can report, so a missing line cannot pass for a run
    // that stored nothing.
    return match.hasMatch() ? qMakePair(match.captured(1).toInt(), match.captured(2).toInt())
                            : qMakePair(-1, -1);
}

} // namespace

// --excel: the same CSV behind a UTF-8 byte-order mark, on standard output and in a file.
void TestCli::parseExcelPutsAByteOrderMarkBeforeTheCsv()
{
    const QString data = TestEnvironment::dataDir();
    const QStringList parse{QStringLiteral("parse"), QStringLiteral("-t"),
                            data + QStringLiteral("/templates/resellers/allsoft.txt")};
    const QString mail = data + QStringLiteral("/mail/resellers/allsoft-order.eml");
    const Result plain = run(parse + QStringList{mail});
    QCOMPARE(plain.exitCode, 0);
    // The Cyrillic name shows that the output holds text beyond ASCII, where the encoding matters
    // to the reader of the CSV.
    QVERIFY2(plain.out.contains(QStringLiteral("\"Смирнова Анна Сергеевна\"")),
             qPrintable(plain.out));
    const QByteArray mark("\xef\xbb\xbf");
    QVERIFY(!plain.outBytes.startsWith(mark));

    const Result forExcel = run(parse + QStringList{QStringLiteral("--excel"), mail});
    QCOMPARE(forExcel.exitCode, 0);
    // The raw bytes are compared here, since the mark is no longer there in the decoded text. The
    // comparison also shows that --excel changes nothing but the start of the output.
    QCOMPARE(forExcel.outBytes, mark + plain.outBytes);

    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("orders.csv"));
    const Result exported =
        run(parse + QStringList{QStringLiteral("--excel"), QStringLiteral("-o"), csv, mail});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), mark + plain.outBytes);
}

void TestCli::showOutputThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("cause");
    // Both commands are tried with both outputs, which makes four rows. The expected cause is the
    // system's own text for the error of the write.
    for (const char *command : {"show", "parse"}) {
        QTest::addRow("%s, a pipe whose reader has gone", command) << command << "closed pipe"
                                                                   << "Broken pipe";
        // The few bytes of one message stay in the stream's buffer until the program ends.
        QTest::addRow("%s, a file on a full disk", command) << command << "full file"
                                                            << "File too large";
    }
}

void TestCli::showOutputThatCannotBeWritten()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QString, cause);
    QTemporaryDir folder;
    int pipeEnds[2] = {-1, -1};
    QProcess process;
    if (output == QLatin1String("closed pipe")) {
        // O_CLOEXEC keeps the pipe's own descriptors out of the started program. The copy that
        // dup2 puts on standard output does not inherit that flag, so it is the one end that stays
        // open there.
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        ::close(pipeEnds[0]); // no reader from the start
        const int writeEnd = pipeEnds[1];
        // The modifier runs in the child just before the program is started, after QProcess has
        // set up its channels, so this copy replaces the standard output that QProcess prepared.
        process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    } else {
        process.setStandardOutputFile(folder.filePath(QStringLiteral("shown.txt")));
        // Set in the child, the limit does not touch the test process, which has files of its own
        // to write.
        process.setChildProcessModifier([] { FileSizeLimit::applyInChild(0); });
    }
    const QString data = TestEnvironment::dataDir();
    QStringList arguments{command};
    if (command == QLatin1String("parse"))
        arguments << QStringLiteral("-t") << data + QStringLiteral("/templates/utf8-plain.txt");
    arguments << data + QStringLiteral("/mail/single/plain-utf8.eml");
    process.start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    QVERIFY(process.waitForFinished(60000));
    // The test's copy of the write end is closed only after the child has ended, as the child
    // takes its own copy from it at the start.
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // A write to a pipe without a reader raises SIGPIPE, and one beyond the file size limit
    // SIGXFSZ; both end a process by default. A normal exit with status 1 shows that the program
    // met the error itself and could report it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral(" standard output: ") + cause), qPrintable(err));
}

// The target is refused in every row; the status tells only whether a format was known. With one
// the run ends with 1, and without one it ends with 2, though the message still speaks of the
// target and not of the format.
void TestCli::parseRefusesATargetThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<QString>("format"); // empty: none given
    QTest::addColumn<int>("exitCode");
    QTest::newRow("FIFO") << "fifo"
                          << "fifo.csv" << false << "csv" << 1;
    QTest::newRow("folder") << "folder"
                            << "folder.xlsx" << false << "csv" << 1;
    QTest::newRow("device") << "device"
                            << "full" << false << "csv" << 1;
    // Named as what it is, not as a device the user may not open.
    QTest::newRow("device, run by a user who may not open it") << "device"
                                                               << "full" << true << "csv" << 1;
    // No extension and no --format: what the target is says more than the missing format.
    QTest::newRow("device without a format") << "device"
                                             << "full" << false << "" << 2;
    QTest::newRow("device without a format, run by a user who may not open it")
        << "device"
        << "full" << true << "" << 2;
    // The other output formats, so that a writer for one of them cannot open the device before the
    // target has been looked at.
    for (const char *format : {"txt", "xlsx", "mdb"})
        QTest::addRow("device as %s", format) << "device"
                                              << "full" << false << format << 1;
}

void TestCli::parseRefusesATargetThatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, unprivileged);
    QFETCH(QString, format);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    const QString target = folder.filePath(name);
    // Making a special file can fail for want of rights, a device above all. The row is then
    // skipped with the reason instead of being counted as a failure of the program.
    if (const QString problem = SpecialFile::make(kind, target); !problem.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make a %1 here: %2").arg(kind, problem)));
    QStringList prefix;
    if (unprivileged) {
        // The device stays root's, readable and writable by root alone; the folder is nobody's.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        // As owner of the folder the other user could create and replace files in it. The rights
        // to the folder are therefore no reason for a refusal, and what remains is the kind of the
        // target.
        QVERIFY(::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534) == 0);
        prefix = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                             QStringLiteral("--")};
    }
    const QString data = TestEnvironment::dataDir();
    QStringList arguments{QStringLiteral("parse"), QStringLiteral("-t"),
                          data + QStringLiteral("/templates/utf8-plain.txt"), QStringLiteral("-o"),
                          target};
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;
    const Result result =
        run(arguments << data + QStringLiteral("/mail/single/plain-utf8.eml"), prefix);
    QCOMPARE(result.exitCode, exitCode);
    // A program that tried to open the target first would report the missing rights here. The
    // absence of that text shows that the kind is looked at before the opening.
    QVERIFY2(!result.err.contains(QLatin1String("Permission denied")), qPrintable(result.err));
    QVERIFY2(result.err.contains(target) &&
                 result.err.contains(QLatin1String("not a regular file")),
             qPrintable(result.err));
    // The target must still be what it was: a program that writes a new file and moves it over the
    // old name would have turned the device or FIFO into a regular file.
    QCOMPARE(SpecialFile::kindOf(target), kind);
    // Only the target may be left in the folder. Hidden and System are both needed in the filter:
    // the first lists names that begin with a dot, as temporary files often do, the second lists
    // FIFOs and devices.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{name});
}

// Two programs exporting the same orders into one database at the same time: neither fails while
// the other holds the database, and every order is stored once.
void TestCli::twoProcessesStoreEachOrderOnce()
{
    QTemporaryDir folder;
    constexpr int kOrders = 150;
    const QStringList mails = writeShareitOrders(folder.path(), kOrders);
    QCOMPARE(mails.size(), kOrders);
    const QString database = folder.filePath(QStringLiteral("MyOrders.mdb"));
    const QStringList arguments =
        QStringList{QStringLiteral("parse"),
                    QStringLiteral("-t"),
                    TestEnvironment::dataDir() + QStringLiteral("/templates/resellers/shareit.txt"),
                    QStringLiteral("-o"),
                    database,
                    QStringLiteral("--create"),
                    folder.path()};
    QProcess first;
    QProcess second;
    // Both are started before either is waited for, so that their runs can overlap. Waiting within
    // this loop would turn them into two runs one after the other.
    for (QProcess *process : {&first, &second})
        process->start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    int added = 0;
    int skipped = 0;
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(120000));
        const QString err = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(process->exitCode() == 0, qPrintable(err));
        const QPair<int, int> counts = recordCounts(err);
        added += counts.first;
        skipped += counts.second;
    }
    // Which process stores an order is left open, only the sums are fixed. If the first adds 90
    // and skips 60, the second adds 60 and skips 90: 150 added and 150 skipped together.
    QCOMPARE(added, kOrders);
    QCOMPARE(skipped, kOrders);

    {
        // The connection and the query live in a block of their own, because removeDatabase()
        // below must find neither of them still in use. The driver is the one for SQLite: that is
        // what the file holds, whatever its extension says.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT OrderID) FROM MyOrders1"),
                        db);
        QVERIFY(query.next());
        // The two counts are checked together: the first would be too high if an order had been
        // stored twice, the second too low if one had been lost and another repeated.
        QCOMPARE(query.value(0).toInt(), kOrders);
        QCOMPARE(query.value(1).toInt(), kOrders);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

namespace {

QString mail(const QString &relative)
{
    return TestEnvironment::dataDir() + QStringLiteral("/mail/") + relative;
}

// "-t TEMPLATE" for every reseller's template.
QStringList resellerTemplates()
{
    QStringList arguments;
    const QDir folder(TestEnvironment::dataDir() + QStringLiteral("/templates/resellers"));
    for (const QString &name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files))
        arguments << QStringLiteral("-t") << folder.filePath(name);
    return arguments;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure just as a file that cannot be opened does. An existing
    // file is emptied first.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A template of one rule, "Order: {{Order}}", in `folder` (named so that no folder scan takes it
// for a message).
QString orderTemplate(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("rules.tpl"));
    // The string is empty when the template could not be written.
    return writeFile(path, "Order: {{Order}}\r\n") ? path : QString();
}

} // namespace

// The orders of every reseller the program knows, parsed together and exported into one
// database: every order is stored, and a second export stores none twice.
void TestCli::everyResellerIntoOneDatabase()
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("mixed.mdb"));
    const QStringList arguments =
        QStringList{QStringLiteral("parse")} + resellerTemplates() +
        QStringList{QStringLiteral("-o"), database, QStringLiteral("--create"), mail("resellers")};
    const Result first = run(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // Eight notifications, one of them a refund, which gets no row.
    QCOMPARE(recordCounts(first.err), qMakePair(7, 0));

    // The same mail again leaves the database as it was: each message is stored once.
    const Result second = run(arguments);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    // Each message must be recognised, those without an order key too; the count of the notices
    // below has to agree with the number in the summary.
    QCOMPARE(recordCounts(second.err), qMakePair(0, 7));
    QCOMPARE(second.err.count(QLatin1String(" is already in the database !")), 7);

    // With --keep-repeats the rows without an order key are appended again, as before.
    const Result third = run(arguments + QStringList{QStringLiteral("--keep-repeats")});
    QVERIFY2(third.exitCode == 0, qPrintable(third.err));
    const QPair<int, int> repeated = recordCounts(third.err);
    // A message is either appended again or recognised by its order key, so the two counts add up
    // to the seven rows. The split depends on how many of the resellers give a key, and only the
    // lower bounds of it are held here.
    QCOMPARE(repeated.first + repeated.second, 7);
    QVERIFY(repeated.first >= 1 && repeated.second >= 3);
}

// A database of an earlier version is changed only with --upgrade, after its backup.
void TestCli::olderDatabaseIsUpgradedOnlyWithUpgrade()
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("old.mdb"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The table as an earlier version left it: the unique index on OrderID is there, the field
        // MessageKey is not. The connection is closed again before the bytes are read, so the file
        // is complete on the disk.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE MyOrders1 (Vendor TEXT, OrderID TEXT)")));
        QVERIFY(query.exec(
            QStringLiteral("CREATE UNIQUE INDEX MyOrders1_OrderID ON MyOrders1 (OrderID)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    QFile file(database);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // orderTemplate() writes its file while this list is built, so the template exists before the
    // first run. The same list serves all three runs, and only the second adds --upgrade to it.
    const QStringList arguments{QStringLiteral("parse"),      QStringLiteral("--no-date"),
                                QStringLiteral("-t"),         orderTemplate(folder),
                                QStringLiteral("-o"),         database,
                                mail("single/plain-utf8.eml")};

    const Result refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("has no field MessageKey yet")) &&
                 refused.err.contains(QLatin1String("run again with --upgrade")) &&
                 refused.err.contains(database),
             qPrintable(refused.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The same bytes as before: a refused run must not alter the file at all, not even by a table
    // or field that a later run would add anyway.
    QCOMPARE(file.readAll(), before);
    file.close();
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.mdb")}),
             QStringList{QStringLiteral("old.mdb")});

    const Result upgraded = run(arguments + QStringList{QStringLiteral("--upgrade")});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
    QCOMPARE(recordCounts(upgraded.err), qMakePair(1, 0));
    const QStringList backups = QDir(folder.path()).entryList({QStringLiteral("old_backup_*")});
    QCOMPARE(backups.size(), 1);
    // The backup is SQLite's own copy of the database as it was before the upgrade.
    {
        QSqlDatabase copy =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        copy.setDatabaseName(folder.filePath(backups.first()));
        QVERIFY(copy.open());
        QSqlQuery query(copy);
        // Asks for the names of the table's columns. Finding only the two old ones shows that the
        // backup was taken before MessageKey was added.
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM pragma_table_info('MyOrders1')")));
        QStringList fields;
        while (query.next())
            fields << query.value(0).toString();
        QCOMPARE(fields, QStringList({QStringLiteral("Vendor"), QStringLiteral("OrderID")}));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup"));

    // Without --upgrade once more: the field exists now, so the run is no longer refused, and the
    // message stored by the run before is recognised and not added again.
    const Result again = run(arguments);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(recordCounts(again.err), qMakePair(0, 1));
}

// The checks in here return from this helper only, not from the test that calls it, so the tests
// call it as their last step.
void TestCli::checkOneSkipped(const Result &result, const QStringList &captions,
                              const QString &skipped, const QString &heading)
{
    QCOMPARE(result.exitCode, 1);
    const QStringList rows = result.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), captions.size() + 1); // the titles, then one row per file read
    for (qsizetype i = 0; i < captions.size(); ++i) {
        QVERIFY2(rows[i + 1].startsWith(QLatin1Char('"') + captions[i] + QLatin1Char('"')),
                 qPrintable(result.out));
    }
    // The whole of standard error is compared, not a part: one more warning, or a second file
    // named as skipped, fails the test.
    QCOMPARE(result.err, QStringLiteral("quorvix-cli: ") + heading + QLatin1Char('\n') + skipped +
                             QLatin1Char('\n'));
}

// A file gone since it was listed: the CSV holds the rows of the others, the file is named with
// its cause, and the exit status tells that not everything was read.
void TestCli::unreadableFilesAreSkipped()
{
    // The file gone.eml is never created. To the program, which takes the names from the list,
    // that is the same as a file deleted after the listing. It stands between two good ones, so
    // the run has to go on past it.
    QTemporaryDir folder;
    const QString gone = folder.filePath(QStringLiteral("gone.eml"));
    const QString list = folder.filePath(QStringLiteral("list.bfl"));
    QVERIFY(writeFile(list, (mail("single/plain-utf8.eml") + u'\n' + gone + u'\n' +
                             mail("single/named-text.eml") + u'\n')
                                .toUtf8()));
    const Result result =
        run({QStringLiteral("parse"), QStringLiteral("--no-date"), QStringLiteral("-t"),
             orderTemplate(folder), QStringLiteral("/inputfile=") + list});
    // The rows in the list's natural order.
    checkOneSkipped(result, {QStringLiteral("named-text.eml"), QStringLiteral("plain-utf8.eml")},
                    gone + QStringLiteral(": No such file or directory"));
}

// No access to a file: root reads every file, so the program runs as an unprivileged user.
void TestCli::unreadableFilesAreSkippedForAnUnprivilegedUser()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(mail("single/plain-utf8.eml"), folder.filePath(QStringLiteral("a.eml"))));
    const QString locked = folder.filePath(QStringLiteral("b.eml"));
    QVERIFY(QFile::copy(mail("single/plain-utf8.eml"), locked));
    QVERIFY(QFile::copy(mail("single/plain-utf8.eml"), folder.filePath(QStringLiteral("c.eml"))));
    // Only the right to write is left, so not even its owner can read the file. A test run by an
    // ordinary user therefore needs no change of user, and only root has to step down.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const QString rules = orderTemplate(folder);
    QStringList prefix;
    if (::geteuid() == 0) {
        // The folder and its files belong to the user "nobody", who cannot read b.eml.
        const QByteArray path = QFile::encodeName(folder.path());
        QVERIFY(::chmod(path.constData(), 0755) == 0);
        // The first, empty name stands for the folder itself. The template is handed over as well,
        // since the program needs to read it under the other user.
        for (const char *name : {"", "/a.eml", "/b.eml", "/c.eml", "/rules.tpl"})
            QVERIFY(::chown((path + name).constData(), 65534, 65534) == 0);
        prefix = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                             QStringLiteral("--")};
    }
    // Two jobs, so that the unreadable file is met by a run that shares out its work; the rows
    // must still come in the order of the files, and the cause must still reach the one report.
    const Result result = run({QStringLiteral("parse"), QStringLiteral("--jobs"),
                               QStringLiteral("2"), QStringLiteral("-t"), rules, folder.path()},
                              prefix);
    checkOneSkipped(result, {QStringLiteral("a.eml"), QStringLiteral("c.eml")},
                    locked + QStringLiteral(": Permission denied"));
}

// A message of a Maildir that its user may not read is skipped like a message file: the run
// goes on with the others and names the message's file, among the messages that could not be read.
void TestCli::unreadableMaildirMessageIsSkipped()
{
    QTemporaryDir folder;
    const QString maildir = folder.filePath(QStringLiteral("Maildir"));
    // Names as in the "cur" folder of a Maildir: after ":2," come the flags, here S for a message
    // that was seen. The whole name with its flags is the caption of the row, so the checks below
    // use it unchanged.
    const QStringList names{QStringLiteral("1700000001.M1P1.host:2,S"),
                            QStringLiteral("1700000002.M1P1.host:2,S"),
                            QStringLiteral("1700000003.M1P1.host:2,S")};
    MailboxWriter::maildir(
        maildir, {{QStringLiteral("cur/") + names[0], MimeMessageBuilder::numberedOrder(1)},
                  {QStringLiteral("cur/") + names[1], MimeMessageBuilder::numberedOrder(2)},
                  {QStringLiteral("cur/") + names[2], MimeMessageBuilder::numberedOrder(3)}});
    // The message in the middle is the one closed to reading, so rows before and after it show
    // that the run went on.
    const QString locked = maildir + QStringLiteral("/cur/") + names[1];
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const QString rules = orderTemplate(folder);
    QStringList prefix;
    if (::geteuid() == 0) {
        // The folder and everything in it belong to the user "nobody", who cannot read `locked`.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        QProcess chown;
        // The Maildir has subfolders of its own, so the owner is changed recursively here. The
        // mode of the locked message stays as it was, and it remains unreadable to its new owner.
        chown.start(QStringLiteral("chown"),
                    {QStringLiteral("-R"), QStringLiteral("65534:65534"), folder.path()});
        QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
        prefix = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                             QStringLiteral("--")};
    }
    const Result result = run({QStringLiteral("parse"), QStringLiteral("--jobs"),
                               QStringLiteral("2"), QStringLiteral("-t"), rules, maildir},
                              prefix);
    // The heading speaks of messages and not of message files, as the unreadable item belongs to a
    // mailbox.
    checkOneSkipped(result, {names[0], names[2]}, locked + QStringLiteral(": Permission denied"),
                    QStringLiteral("These messages could not be read and have no row:"));
}

void TestCli::damagedOutlookFileIsOneMessage_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("show") << "show";
    QTest::newRow("parse") << "parse";
}

// libgsf's own complaints about the damage never reach standard error: one line names the file.
void TestCli::damagedOutlookFileIsOneMessage()
{
    QFETCH(QString, command);
    const QString file = mail("broken/truncated.msg");
    QTemporaryDir folder;
    QStringList arguments{command};
    // "parse" needs a template to run at all, "show" does not.
    if (command == QLatin1String("parse"))
        arguments << QStringLiteral("-t") << orderTemplate(folder);
    const Result result = run(arguments << file);
    // A damaged file is not an unreadable one: what can be read of it is still given out, so the
    // status stays 0, whereas a file that cannot be opened ends the run with 1.
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("quorvix-cli: The file \"%1\" is a damaged "
                                                "Outlook message file (")
                                     .arg(file)),
             qPrintable(result.err));
    QVERIFY2(lines[0].endsWith(QLatin1String("); its row holds what could be read of it.")),
             qPrintable(result.err));
}

void TestCli::htmlAsText()
{
    const QString html = mail("single/html.eml");
    // Takes the message's lines out of the one JSON object that "show" printed. Output that is no
    // JSON gives an empty list, so a failed run shows up as a difference in the comparison.
    const auto lines = [](const Result &result) {
        return QJsonDocument::fromJson(result.out.toUtf8())
            .object()
            .value(QStringLiteral("lines"))
            .toVariant()
            .toStringList();
    };
    QCOMPARE(lines(run({QStringLiteral("show"), QStringLiteral("--json"), html})),
             (QStringList{"<html><body>", "<p>Order: <b>1001</b></p>", "</body></html>"}));
    // The tags are gone, and the lines that held nothing else have gone with them, so three lines
    // of HTML become one line of text.
    QCOMPARE(lines(run({QStringLiteral("show"), QStringLiteral("--json"),
                        QStringLiteral("--html-as-text"), html})),
             QStringList{"Order: 1001"});
    // A reseller's HTML stays HTML for its steps.
    const QString allsoft = mail("resellers/allsoft-order.eml");
    // The expected value is the output of a second run without the option, so the test holds
    // whatever the mail contains: the option must make no difference for it.
    QCOMPARE(lines(run({QStringLiteral("show"), QStringLiteral("--json"),
                        QStringLiteral("--html-as-text"), allsoft})),
             lines(run({QStringLiteral("show"), QStringLiteral("--json"), allsoft})));

    QTemporaryDir folder;
    const Result parsed =
        run({QStringLiteral("parse"), QStringLiteral("--no-date"), QStringLiteral("--html-as-text"),
             QStringLiteral("-t"), orderTemplate(folder), html});
    QCOMPARE(parsed.exitCode, 0);
    // The same option in "parse": the row holds the file, the sender and the bare number, without
    // the tags that surround it in the message.
    QVERIFY2(parsed.out.contains(QLatin1String("\"html.eml\",\"jane@example.test\",\"1001\"")),
             qPrintable(parsed.out));
}

// A main function without a GUI application, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
