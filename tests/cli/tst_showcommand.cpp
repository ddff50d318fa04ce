#include "CommandDispatcher.h"
#include "FailingDevice.h"
#include "resellers/ResellerData.h"
#include "ShowCommand.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// The show command run in process: the exact report a template author reads.
class TestShowCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textReport_data();
    void textReport();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void jsonRawLines_data();
    void jsonRawLines();
    void explainedFields_data();
    void explainedFields();
    void explainNeedsATemplate();

private:
    struct Output {
        int exitCode;
        QString out;
        QString err;
    };
    static Output show(const QStringList &arguments);
};

TestShowCommand::Output TestShowCommand::show(const QStringList &arguments)
{
    // Declared before the dispatcher, so it is destroyed after the command that was built from it.
    const ResellerData noResellers;
    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<ShowCommand>(noResellers));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int exitCode =
        dispatcher.run(QStringList{QStringLiteral("show")} + arguments, {outStream, errStream});
    outStream.flush();
    errStream.flush();
    return {exitCode, out, err};
}

void TestShowCommand::textReport_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("report"); // FILE stands for the path

    QTest::newRow("MIME message, lines as the rules see them")
        << "single/plain-utf8.eml"
        << "File:               FILE\n"
           "Format:             mime\n"
           "From:               jane@example.test\n"
           "Subject:            Order 1001\n"
           "Date:               2024-03-05T15:30:00+01:00\n"
           "Charset:            UTF-8\n"
           "Transfer encoding:  8bit\n"
           "Extension:          .eml\n"
           "Still encoded:      no\n"
           "Raw lines:          11\n"
           "Message lines:      3\n"
           "Order: 1001\n"
           "Customer: Jürgen Groß\n"
           "Total: 25.00 EUR\n"
           "\n";
    // A missing date is spelled out as (none), while a missing sender, subject or charset leaves
    // the padded label with nothing after it. The closing empty line is there even with no message
    // lines.
    QTest::newRow("no date, not UTF-8, no lines")
        << "broken/binary.eml"
        << "File:               FILE\n"
           "Format:             mime\n"
           "From:               \n"
           "Subject:            \n"
           "Date:               (none)\n"
           "Charset:            \n"
           "Transfer encoding:  \n"
           "Extension:          .eml\n"
           "Still encoded:      no\n"
           "Raw lines:          none (the file is not valid UTF-8)\n"
           "Message lines:      0\n"
           "\n";
}

void TestShowCommand::textReport()
{
    QFETCH(QString, fixture);
    QFETCH(QString, report);
    const QString path = TestEnvironment::dataDir() + QStringLiteral("/mail/") + fixture;
    const Output output = show({path});
    // The file that is not valid UTF-8 counts as success too: code 0 and nothing on the error
    // stream.
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.err, QString());
    // replace() changes the string it is called on, hence the copy. It heeds letter case, so the
    // label "File:" stays as it is.
    QCOMPARE(output.out, QString(report).replace(QStringLiteral("FILE"), path));
}

void TestShowCommand::outputThatCannotBeWritten_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("the first report fits, the second does not") << qint64(600);
}

void TestShowCommand::outputThatCannotBeWritten()
{
    QFETCH(qint64, capacity);
    const QString path = TestEnvironment::dataDir() + QStringLiteral("/mail/single/plain-utf8.eml");
    const ResellerData noResellers;
    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<ShowCommand>(noResellers));
    FailingDevice device(capacity);
    QTextStream outStream(&device);
    QString err;
    QTextStream errStream(&err);
    const int exitCode =
        dispatcher.run({QStringLiteral("show"), path, path, path}, {outStream, errStream});
    errStream.flush();
    QCOMPARE(exitCode, 1);
    // Said once: the command stops at the first output that does not arrive.
    QCOMPARE(err, QStringLiteral("quorvix-cli: cannot write to standard output: No space left on "
                                 "device\n"));
}

void TestShowCommand::jsonRawLines_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("bodyLines"); // the raw lines after the header block

    QTest::newRow("short lines, an empty one") << QByteArray("Order: 1001\r\n\r\nTotal: 25\r\n")
                                               << QStringList{"Order: 1001", "", "Total: 25"};
    // Far longer than a piece: quotes, controls and characters of two and four bytes on both
    // sides of the pieces' boundaries.
    const QString longLine = QStringLiteral("\"Grüße\"\t\\ \u0001").repeated(9000) +
                             QString::fromUtf8("\xF0\x9F\x93\xA6");
    QTest::newRow("a line of many pieces")
        << (longLine + QStringLiteral("\r\nend\r\n")).toUtf8() << QStringList{longLine, "end"};
}

// The raw lines of the JSON report, written piece by piece, read back as JSON give the file's
// lines.
void TestShowCommand::jsonRawLines()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, bodyLines);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.eml"));
    const QByteArray headers("Subject: Order\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(headers + body) == headers.size() + body.size());
    file.close();
    const Output output = show({QStringLiteral("--json"), path});
    QCOMPARE(output.exitCode, 0);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(output.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QStringList expected =
        QStringList{"Subject: Order", "Content-Type: text/plain; charset=utf-8", ""} + bodyLines;
    QCOMPARE(report.value(QStringLiteral("raw_lines")).toVariant().toStringList(), expected);
}

void TestShowCommand::explainedFields_data()
{
    QTest::addColumn<QList<QStringList>>("templates"); // written as A.txt, B.txt, ...
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("fields"); // the report from its "Fields:" line; DIR the templates'

    QTest::newRow("two templates in order, a context line ending the first")
        << QList<QStringList>{{"Order: {{Order}}", "Customer: Jürgen Groß"},
                              {"{{Total}}", "Total: {{Sum}} USD", "{{Weight}} kg"}}
        << "single/plain-utf8.eml"
        << "Fields:             4\n"
           "Order: \"1001\"\n"
           "    rule: DIR/A.txt:1: Order: {{Order}}\n"
           "    why:  Cut from message line 1: the rest of the line after the left text "
           "\"Order: \".\n"
           "Total: \"Total: 25.00 EUR\"\n"
           "    rule: DIR/B.txt:1: {{Total}}\n"
           "    why:  Message line 2 equals the context line \"Customer: Jürgen Groß\", so the "
           "value is the next line, message line 3.\n"
           "Sum: \"-\"\n"
           "    rule: DIR/B.txt:2: Total: {{Sum}} USD\n"
           "    why:  Message line 3 holds the left text \"Total: \", but no line with the left "
           "text holds the right text \" USD\".\n"
           "Weight: \"-\"\n"
           "    rule: DIR/B.txt:3: {{Weight}} kg\n"
           "    why:  The rule has a right text but no left text, so it never finds anything: "
           "write the text that stands before the value in front of \"{{\".\n"
           "\n";
    QTest::newRow("a message without text lines")
        << QList<QStringList>{{"Order: {{Order}}"}} << "multipart/attachment-first.eml"
        << "Fields:             1\n"
           "Order: \"-\"\n"
           "    rule: DIR/A.txt:1: Order: {{Order}}\n"
           "    why:  The message has no text lines.\n"
           "\n";
}

void TestShowCommand::explainedFields()
{
    QFETCH(QList<QStringList>, templates);
    QFETCH(QString, fixture);
    QFETCH(QString, fields);

    const QTemporaryDir folder;
    QStringList arguments;
    for (qsizetype i = 0; i < templates.size(); ++i) {
        const QString path = folder.filePath(QChar(char16_t(u'A' + i)) + QStringLiteral(".txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(templates.at(i).join(u'\n').toUtf8());
        arguments << QStringLiteral("-t") << path;
    }
    const QString message = TestEnvironment::dataDir() + QStringLiteral("/mail/") + fixture;
    const Output output = show(arguments + QStringList{QStringLiteral("--explain"), message});
    QCOMPARE(output.err, QString());
    QCOMPARE(output.exitCode, 0);
    const qsizetype start = output.out.indexOf(QStringLiteral("\nFields:"));
    QVERIFY2(start > 0, qPrintable(output.out));
    QCOMPARE(output.out.sliced(start + 1), fields.replace(QStringLiteral("DIR"), folder.path()));
}

void TestShowCommand::explainNeedsATemplate()
{
    const Output output = show({QStringLiteral("--explain"), QStringLiteral("a.eml")});
    QCOMPARE(output.exitCode, 2);
    QVERIFY2(output.err.contains(QStringLiteral("--explain needs a template (-t TEMPLATE)")),
             qPrintable(output.err));
}

QTEST_GUILESS_MAIN(TestShowCommand)
#include "tst_showcommand.moc"
