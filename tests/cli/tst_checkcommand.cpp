/*
 * Runs the check command inside the test process through a CommandDispatcher and looks at its exit
 * status and at what it writes to the two streams. Wrong argument combinations come from a data
 * table, while the other test takes one template in a temporary folder from no samples to kept
 * samples, a passing check and, after a change to the template, a failing one. The steps of that
 * second test build on the files left by the step before.
 */
#include "CheckCommand.h"
#include "CommandDispatcher.h"
#include "FileContent.h"
#include "resellers/ResellerData.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

// The check command run in process: the exact report of kept and checked samples.
class TestCheckCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usageErrors_data();
    void usageErrors();
    void keepThenCheck();

private:
    struct Output {
        int exitCode;
        QString out;
        QString err;
    };
    static Output check(const QStringList &arguments);
};

TestCheckCommand::Output TestCheckCommand::check(const QStringList &arguments)
{
    // Declared before the dispatcher, so it outlives the command that is built from it.
    const ResellerData noResellers;
    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<CheckCommand>(noResellers));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int exitCode =
        dispatcher.run(QStringList{u"check"_s} + arguments, {outStream, errStream});
    // QTextStream may hold text back in its own buffer; without the flush the strings could be
    // returned incomplete.
    outStream.flush();
    errStream.flush();
    return {exitCode, out, err};
}

void TestCheckCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("no template") << QStringList{} << "no template given (-t TEMPLATE)";
    QTest::newRow("two templates")
        << QStringList{"-t", "a.txt", "-t", "b.txt"} << "one template only (-t TEMPLATE)";
    QTest::newRow("--keep without files")
        << QStringList{"-t", "a.txt", "--keep"} << "--keep needs the FILEs to keep";
    QTest::newRow("files without --keep")
        << QStringList{"-t", "a.txt", "x.eml"} << "FILEs go with --keep";
    QTest::newRow("--html-as-text without --keep")
        << QStringList{"-t", "a.txt", "--html-as-text"} << "--html-as-text goes with --keep";
}

void TestCheckCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Output output = check(arguments);
    // Status 2 marks a wrong command line and so differs from the 1 of a failed check.
    QCOMPARE(output.exitCode, 2);
    QVERIFY2(output.err.contains(u"quorvix-cli: check: "_s + error), qPrintable(output.err));
}

void TestCheckCommand::keepThenCheck()
{
    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    FileContent::write(templatePath, "Order: {{Order}}\nTotal: {{Total}} EUR\n");
    const QString mail = TestEnvironment::dataDir() + u"/mail/"_s;
    const QString plain = mail + u"single/plain-utf8.eml"_s;
    const QString empty = mail + u"multipart/attachment-first.eml"_s;

    Output output = check({u"-t"_s, templatePath});
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.err, u"quorvix-cli: no samples are kept for \""_s + templatePath +
                             u"\"; keep some with --keep FILE...\n"_s);

    // The second message matches neither rule, yet it is kept: its two "-" values are the expected
    // result, and the next check passes because they come out as "-" again.
    output = check({u"-t"_s, templatePath, u"--keep"_s, plain, empty});
    QCOMPARE(output.err, QString());
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.out,
             u"Kept \"plain-utf8.eml\" (orders.txt.samples/plain-utf8.eml): 2 fields, 0 of them "
             "\"-\"\n"
             "Kept \"attachment-first.eml\" (orders.txt.samples/attachment-first.eml): 2 fields, "
             "2 of them \"-\"\n"_s);

    output = check({u"-t"_s, templatePath});
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.out, u"PASS  plain-utf8.eml\n"
                         "PASS  attachment-first.eml\n"
                         "2 samples: 2 passed, 0 failed\n"_s);

    // Renaming Order makes the old field vanish from both samples. Asking for USD turns the first
    // sample's Total from "25.00" into "-"; the second sample's Total was "-" already and stays
    // so, which is why its report lists Order alone.
    FileContent::write(templatePath, "Order: {{Number}}\nTotal: {{Total}} USD\n");
    output = check({u"-t"_s, templatePath});
    QCOMPARE(output.exitCode, 1);
    QCOMPARE(output.out, u"FAIL  plain-utf8.eml\n"
                         "      Order: expected \"1001\", found no such field\n"
                         "      Total: expected \"25.00\", found \"-\"\n"
                         "FAIL  attachment-first.eml\n"
                         "      Order: expected \"-\", found no such field\n"
                         "2 samples: 0 passed, 2 failed\n"_s);
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
