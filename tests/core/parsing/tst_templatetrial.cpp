/*
 * Runs a list of templates over one message with runTemplateTrial and compares what comes back:
 * whether the message is skipped, the fixed cells, each field with its outcome, and the message
 * lines. Messages are built from bytes or read from the reseller fixtures, then loaded with
 * MessageLoader before the trial. The results are turned into short texts, so that a table row can
 * state them in full. Further tests trace rules back to their templates, run trials on several
 * threads and check the explanations in Russian.
 */
#include "FileContent.h"
#include "lang/LanguageFileReader.h"
#include "mail/MessageLoader.h"
#include "parsing/TemplateTrial.h"
#include "ParsingHarness.h"
#include "rules/TemplateFile.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;
using Outcome = FieldExplanation::Outcome;

// The trial of one message with the templates a run would have checked: what the run's pipeline
// makes of it (the reseller steps included) with the rule scan's trace.
class TestTemplateTrial : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trial_data();
    void trial();
    void resellerFixturesGiveTheRunsRow_data();
    void resellerFixturesGiveTheRunsRow();
    void rulesAreTracedToTheirTemplates();
    void trialsOnSeveralThreadsAtOnce();
    void whyInTheUsersLanguage();

private:
    ParsingHarness m_harness; // for the shipped reseller data
};

namespace {

// There is no default label, so a compiler that checks switches can point out an enumerator
// without a case.
QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found:
        return u"found"_s;
    case Outcome::NoLineWithLeftText:
        return u"no left text"_s;
    case Outcome::RightTextMissing:
        return u"no right text"_s;
    case Outcome::ContextLineNotFound:
        return u"no context line in the message"_s;
    case Outcome::NoContextLine:
        return u"no context line in the rules"_s;
    case Outcome::NoRawLine:
        return u"no raw line"_s;
    case Outcome::FindsNothing:
        return u"finds nothing"_s;
    case Outcome::NoMessageLines:
        return u"no message lines"_s;
    }
    return {};
}

// "Name=value (outcome, rule line R, message line M)", lines from 1 as the user counts them.
QStringList described(const TrialResult &result)
{
    QStringList fields;
    for (const FieldExplanation &field : result.fields) {
        fields << u"%1=%2 (%3, rule line %4, message line %5)"_s
                      .arg(field.name, field.value, outcomeName(field.outcome))
                      .arg(field.ruleLine + 1)
                      .arg(field.messageLine + 1);
    }
    return fields;
}

// Gives "Title=value" only, since fixed cells have no rule or outcome to describe.
QStringList described(const QList<TitledCell> &cells)
{
    QStringList texts;
    for (const TitledCell &cell : cells)
        texts << cell.title + u'=' + cell.value;
    return texts;
}

// The encoding goes into the header and nothing is encoded here: the caller passes a body already
// written that way.
QByteArray plainMessage(const QByteArray &body, const QByteArray &encoding = "8bit")
{
    return "From: Jane Doe <jane@shop.example>\r\n"
           "Subject: Order 1001\r\n"
           "Date: Tue, 05 Mar 2024 15:30:00 +0100\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: " +
           encoding + "\r\n\r\n" + body;
}

QStringList templateLines(const QString &relative)
{
    const TemplateFile file = TemplateFile::read(ParsingHarness::templateFile(relative));
    // Ends the whole test program. QVERIFY cannot be used in a function that returns a value, and
    // the callers put the lines straight into their tables.
    if (!file.isValid())
        qFatal("%s", qPrintable(file.error()));
    return file.lines();
}

TrialResult trialOf(const QList<QStringList> &templates, const QByteArray &bytes,
                    const QString &fileName, const ResellerData &resellers)
{
    const LoadedMessage message = MessageLoader::fromBytes(bytes, fileName);
    MessagePipeline::Options options;
    // Makes the fixed cells begin with the sender, which the expected cells of the tables count
    // on.
    options.showFrom = true;
    return runTemplateTrial(templates, message, resellers, options);
}

} // namespace

void TestTemplateTrial::trial_data()
{
    QTest::addColumn<QList<QStringList>>("templates");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<QStringList>("fixedCells");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("lines"); // the message lines as the rules see them; all of them

    const QByteArray order = plainMessage("Order #1001\r\n"
                                          "Total: 25.00 EUR\r\n"
                                          "Billing address\r\n"
                                          "12 Main St\r\n"
                                          "Na=6De: J=3Frg\r\n"
                                          "Product: Super Tool for Win=\r\n"
                                          "dows\r\n",
                                          "quoted-printable");
    QTest::newRow("each outcome in one template")
        << QList<QStringList>{{"Order #{{Order}}", "Total: {{Total}} USD", "Invoice: {{Invoice}}",
                               "Shipping address", "{{Shipping}}", "", "{{Nothing}}",
                               "{{Weight}} kg", "Billing address", "{{Billing}}", "Name: {{Name}}",
                               "Product: {{Product}}"}}
        << order << u"order.eml"_s << false << QStringList{"From=jane@shop.example"}
        << QStringList{"Order=1001 (found, rule line 1, message line 1)",
                       "Total=- (no right text, rule line 2, message line 2)",
                       "Invoice=- (no left text, rule line 3, message line 0)",
                       "Shipping=- (no context line in the message, rule line 5, message line 0)",
                       "Nothing=- (no context line in the rules, rule line 7, message line 0)",
                       "Weight=- (finds nothing, rule line 8, message line 0)",
                       "Billing=12 Main St (found, rule line 10, message line 4)",
                       "Name=ERROR (no raw line, rule line 11, message line 5)",
                       "Product=Super Tool for Windows (found, rule line 12, message line 6)"}
        << QStringList{"Order #1001", "Total: 25.00 EUR", "Billing address",
                       "12 Main St",  "Name: J?rg",       "Product: Super Tool for Windows"};
    QTest::newRow("a message without text lines")
        << QList<QStringList>{{"Order #{{Order}}", "Billing address", "{{Billing}}"}}
        << QByteArray("From: jane@shop.example\r\n"
                      "Subject: Order\r\n"
                      "MIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                      "--b\r\nContent-Type: application/pdf\r\n"
                      "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n")
        << u"order.eml"_s << false << QStringList{"From=jane@shop.example"}
        << QStringList{"Order=- (no message lines, rule line 1, message line 0)",
                       "Billing=- (no message lines, rule line 3, message line 0)"}
        << QStringList{};
    QTest::newRow("two templates: the context line ends the first")
        << QList<QStringList>{templateLines(u"context-across/first.txt"_s),
                              templateLines(u"context-across/second.txt"_s)}
        << plainMessage("Order #7\r\nBilling address\r\n12 Main St\r\nTotal: 25.00 USD\r\n")
        << u"order.txt"_s << false << QStringList{"From=jane@shop.example"}
        << QStringList{"OrderNumber=7 (found, rule line 1, message line 1)",
                       "Address=12 Main St (found, rule line 3, message line 3)",
                       "Total=25.00 (found, rule line 4, message line 4)"}
        << QStringList{"Order #7", "Billing address", "12 Main St", "Total: 25.00 USD"};
    // With the order turned round, Address is the very first rule line and nothing stands before
    // it. Total and OrderNumber carry their own left text and are found as before, only under
    // other rule line numbers.
    QTest::newRow("two templates in the other order: no context line")
        << QList<QStringList>{templateLines(u"context-across/second.txt"_s),
                              templateLines(u"context-across/first.txt"_s)}
        << plainMessage("Order #7\r\nBilling address\r\n12 Main St\r\nTotal: 25.00 USD\r\n")
        << u"order.txt"_s << false << QStringList{"From=jane@shop.example"}
        << QStringList{"Address=- (no context line in the rules, rule line 1, message line 0)",
                       "Total=25.00 (found, rule line 2, message line 4)",
                       "OrderNumber=7 (found, rule line 3, message line 1)"}
        << QStringList{"Order #7", "Billing address", "12 Main St", "Total: 25.00 USD"};

    const QString shareit = ParsingHarness::mail(u"resellers/shareit-order.eml"_s);
    QTest::newRow("reseller steps: ShareIt labels and blank runs rewritten")
        << QList<QStringList>{templateLines(u"resellers/shareit.txt"_s)} << FileContent::of(shareit)
        << u"shareit-order.eml"_s << false
        << QStringList{"From=Shareit", "OrderDate=2024-03-08", "OrderNumber=81234567",
                       "ProductName=Quorvix Pro"}
        << QStringList{"Reference=81234567 (found, rule line 2, message line 5)",
                       "Quantity=2 (found, rule line 3, message line 10)",
                       "Discount=0.00 (found, rule line 4, message line 11)",
                       "Total=98.00 (found, rule line 5, message line 12)",
                       "Customer=Émile Durand (found, rule line 6, message line 14)",
                       "Company=Durand & Fils SARL (found, rule line 7, message line 15)",
                       "Email=emile.durand@example.fr (found, rule line 8, message line 16)"}
        << QStringList{"Dear Brantwell Software,",
                       "",
                       "you have received a new order through ShareIt.",
                       "",
                       "ShareIt Ref # 81234567",
                       "Order date = 2024-03-07",
                       "",
                       "Product = Quorvix Pro",
                       "Program no. = 300912345",
                       "Quantity = 2",
                       "Net Discount = 0.00 USD",
                       "Total = 98.00 USD",
                       "",
                       "Customer = Émile Durand",
                       "Company = Durand & Fils SARL",
                       "E-mail = emile.durand@example.fr",
                       "Country = France",
                       "",
                       "The registration data of this order was sent to the customer "
                       "automatically. Please do not reply to this message.",
                       "",
                       "Thank you for using ShareIt!"};
    // A skipped message has neither fixed cells nor fields, but its lines are still given.
    QTest::newRow("reseller steps: a subject filter skips the message")
        << QList<QStringList>{templateLines(u"resellers/avangate.txt"_s)}
        << FileContent::of(ParsingHarness::mail(u"resellers/avangate-refund.eml"_s))
        << u"avangate-refund.eml"_s << true << QStringList{}
        << QStringList{}
        // As loaded: no rule reads them, so no line is prepared ("Avangate reference:" stays).
        << QStringList{"Hello Brantwell Software,",
                       "",
                       "You have received a new order for your products.",
                       "",
                       "Avangate reference: 4710325",
                       "Order date: 2024-03-04 09:15:40",
                       "",
                       "Product: Quorvix Pro 3 (1 x 49.00 USD)",
                       "Product code: QRV-PRO-3",
                       "Quantity: 1",
                       "Total: 49.00 USD",
                       "",
                       "Customer name: Jonathan Müller",
                       "Customer email: j.mueller@example.de",
                       "Billing address: Hauptstraße 12, 80331 München, Bayern, Germany (VAT ID DE "
                       "123456789)",
                       "",
                       "Log in to your Control Panel to see the complete order details and the "
                       "customer's licence information.",
                       "",
                       "Regards,",
                       "The Avangate Team"};
}

void TestTemplateTrial::trial()
{
    QFETCH(QList<QStringList>, templates);
    QFETCH(QByteArray, message);
    QFETCH(QString, fileName);
    QFETCH(bool, skipped);
    QFETCH(QStringList, fixedCells);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);

    const TrialResult result = trialOf(templates, message, fileName, m_harness.resellers());
    // Compared first, because a message skipped by mistake would otherwise show only as missing
    // cells.
    QCOMPARE(result.skipped, skipped);
    QCOMPARE(described(result.fixedCells), fixedCells);
    QCOMPARE(described(result), fields);
    QCOMPARE(result.lines, lines);
}

// Takes each .eml in the folder, so a new fixture is tested without a change here, but it needs
// its .cells.json beside it.
void TestTemplateTrial::resellerFixturesGiveTheRunsRow_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(ParsingHarness::mail(u"resellers"_s));
    for (const QString &name : folder.entryList({u"*.eml"_s}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Every reseller notification: the trial's row is the one a parsing run makes (its *.cells.json).
void TestTemplateTrial::resellerFixturesGiveTheRunsRow()
{
    QFETCH(QString, path);
    // chopped(4) takes off ".eml", so shareit-order.eml leads to shareit-order.cells.json.
    const QJsonObject expected =
        QJsonDocument::fromJson(FileContent::of(path.chopped(4) + u".cells.json"_s)).object();
    const QString templatePath = expected[u"template"_s].toString();
    // The path in the JSON begins with "templates/", which templateLines does not expect. sliced
    // needs a text of at least these ten characters, so the JSON must name a template even for a
    // skipped message.
    const QStringList rules =
        templateLines(templatePath.sliced(QStringLiteral("templates/").size()));
    const TrialResult result =
        trialOf({rules}, FileContent::of(path), QFileInfo(path).fileName(), m_harness.resellers());
    // A missing "skipped" key reads as false, so only skipped messages need it.
    QCOMPARE(result.skipped, expected[u"skipped"_s].toBool());
    QStringList row = described(result.fixedCells);
    // The fixed cells come first and the fields after them, the order in which the JSON lists its
    // cells.
    for (const FieldValue &cell : result.fieldCells())
        row << cell.name + u'=' + cell.value;
    QStringList expectedRow;
    // Each entry is an array of a title and a value. Without a "cells" key the list is empty,
    // which is what a row without cells gives.
    for (const QJsonValue pair : expected[u"cells"_s].toArray())
        expectedRow << pair[0].toString() + u'=' + pair[1].toString();
    QCOMPARE(row, expectedRow);
}

void TestTemplateTrial::rulesAreTracedToTheirTemplates()
{
    // The second template is empty on purpose of the trace, and the doubled blanks around "="
    // differ from the single ones in the message's "Quantity = 2".
    const QList<QStringList> templates = {{"A:{{A}}", "Quantity  =  {{Q}}"}, {}, {"B:{{B}}"}};
    const TrialResult result =
        trialOf(templates, FileContent::of(ParsingHarness::mail(u"resellers/shareit-order.eml"_s)),
                u"shareit-order.eml"_s, m_harness.resellers());
    // The ShareIt rule rewrite stays in the rule list the message's rules read.
    QCOMPARE(result.rules.lines(), (QStringList{"A:{{A}}", "Quantity = {{Q}}", "B:{{B}}"}));
    // Fields come in the order of the rules, so index 1 is Q. It finds its value through the
    // rewritten rule.
    QCOMPARE(result.fields.at(1).value, u"2"_s);
    // The first template has two lines, so the second starts at 2. Being empty, it adds none, and
    // the third starts at 2 as well.
    QCOMPARE(result.templateStarts, (QList<qsizetype>{0, 2, 2}));
    QCOMPARE(result.sourceOf(0), (TrialResult::RuleSource{0, 0}));
    QCOMPARE(result.sourceOf(1), (TrialResult::RuleSource{0, 1}));
    // Rule 2 lies at the start of two templates and must go to the third, which really has a line
    // there.
    QCOMPARE(result.sourceOf(2), (TrialResult::RuleSource{2, 0}));
    // Three lines have the numbers 0 to 2; one past the end gives a default source and not the
    // last template.
    QCOMPARE(result.sourceOf(3), TrialResult::RuleSource());
}

void TestTemplateTrial::trialsOnSeveralThreadsAtOnce()
{
    const LoadedMessage message = MessageLoader::fromBytes(
        FileContent::of(ParsingHarness::mail(u"resellers/shareit-order.eml"_s)),
        u"shareit-order.eml"_s);
    const QList<QStringList> templates = {templateLines(u"resellers/shareit.txt"_s)};
    // The result of a run with no other thread is the measure for the rest. Unlike trialOf, this
    // test leaves the options at their defaults.
    const TrialResult alone = runTemplateTrial(templates, message, m_harness.resellers(), {});
    // Has its full size before the first thread starts. Growing it later would move the elements
    // the threads write to.
    std::vector<TrialResult> results(4);
    std::vector<std::thread> threads;
    for (TrialResult &result : results) {
        // The captured reference leads to the vector's element and not to the loop variable, so it
        // stays good after the round ends. Each thread writes its own element, while templates,
        // message and reseller data are shared and only read.
        threads.emplace_back(
            [&] { result = runTemplateTrial(templates, message, m_harness.resellers(), {}); });
    }
    // All threads are joined before the first comparison. A failed QCOMPARE returns at once, and
    // destroying a thread that is still joinable would end the program.
    for (std::thread &thread : threads)
        thread.join();
    for (const TrialResult &result : results) {
        QCOMPARE(result.fields, alone.fields);
        QCOMPARE(result.lines, alone.lines);
    }
}

void TestTemplateTrial::whyInTheUsersLanguage()
{
    const TrialResult result = trialOf({{"Total: {{T}} USD", "Billing", "{{B}}"}},
                                       plainMessage("Total: 5 EUR\r\nBilling\r\nMain St\r\n"),
                                       u"order.txt"_s, m_harness.resellers());
    LanguageFileReader russian;
    // setFile gives an empty text on success; otherwise the comparison shows the text it returned.
    QCOMPARE(russian.setFile(TestEnvironment::binDir() + u"/Russian.lng"_s), QString());
    QCOMPARE(result.why(0, russian),
             u"Строка письма 1 содержит левый текст \"Total: \", но ни одна строка с левым "
             u"текстом не содержит правый текст \" USD\"."_s);
    QCOMPARE(result.why(1, russian),
             u"Строка письма 2 совпадает с контекстной строкой \"Billing\", поэтому значение — "
             u"следующая строка, строка письма 3."_s);
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTemplateTrial)
#include "tst_templatetrial.moc"
