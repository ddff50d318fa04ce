/*
 * Runs small rule lists over small messages and checks both the trace that
 * FieldExtraction::explain returns and the sentence that explainField makes from it. The cases are
 * table-driven: addCase turns a Case into a data row, and explanation() compares the trace of the
 * last rule field by field, then its wording, then the cells of a normal extraction on fresh
 * copies. Line numbers and offsets in the trace count from zero, while the wording counts lines
 * from one. The remaining tests cover the translator, the message lines after a scan, and how
 * explanations map to rule lines.
 */
#include "common/MessageTranslator.h"
#include "FakeResellerHooks.h"
#include "mail/LoadedMessage.h"
#include "rules/ExplainField.h"
#include "rules/FieldExtraction.h"
#include "rules/RuleList.h"

#include <QTest>

using Outcome = FieldExplanation::Outcome;
// Lets the test table store these types in its columns, from which QFETCH reads them back.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Reseller)
Q_DECLARE_METATYPE(FieldExplanation)

// The rule scan's trace: for each outcome, what the scan says happened (lines, spans, the "?"
// repair) and how explainField words it; the pieces of the wording go through the translator.
class TestFieldExplanation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void explanation_data();
    void explanation();
    void everyPieceIsTranslated();
    void unreachedLinesArePreparedForShowing();
    void explanationsFollowTheRuleList();
};

namespace {

// Returns every text as it is: the English wording.
class English : public MessageTranslator {
public:
    QString translate(const QString &text) const override { return text; }
};

// Marks every text it was given, so that a test sees which pieces were translated.
class Marking : public MessageTranslator {
public:
    QString translate(const QString &text) const override
    {
        return QLatin1Char('<') + text + QLatin1Char('>');
    }
};

// One row of the table. The defaults mean "not applicable", so a case names just what its outcome
// sets. Designated initialisers must follow the order of declaration, so moving a member breaks
// the cases below.
struct Case {
    QStringList rules;
    QStringList lines;
    // What the trace of the last field rule says.
    Outcome outcome;
    QString value;
    QString why;
    // The line the value was cut from, or -1 if there is none. For a missing right text it is the
    // line that held the left text.
    qsizetype messageLine = -1;
    // Counted in the line as the scan left it, after the reseller steps and repairs, not in the
    // line as given below.
    qsizetype valueStart = -1;
    // The length of the cut on that one message line. It can differ from the length of the value,
    // which may be joined from several lines, taken from a raw line or blanked.
    qsizetype valueLength = 0;
    // Set for context rules alone: the line that equals the context line, with the value on the
    // line after it.
    qsizetype contextMessageLine = -1;
    // Counts the lines added after the first one, so a value spread over three lines has 2 here.
    qsizetype joinedLines = 0;
    // The raw line in which the "?" repair found the left text, even if nothing usable followed
    // it.
    qsizetype rawLine = -1;
    QStringList rawLines = {};
    QString extension = QStringLiteral(".txt");
    Reseller reseller = Reseller::None;
};

// The name and rule line of the expected trace stay at their defaults; explanation() checks these
// two separately and resets them before comparing the whole.
void addCase(const char *name, const Case &c)
{
    FieldExplanation expected;
    expected.value = c.value;
    expected.outcome = c.outcome;
    expected.messageLine = c.messageLine;
    expected.valueStart = c.valueStart;
    expected.valueLength = c.valueLength;
    expected.contextMessageLine = c.contextMessageLine;
    expected.joinedLines = c.joinedLines;
    expected.rawLine = c.rawLine;
    // The values must be streamed in the order in which explanation_data() adds its columns.
    QTest::newRow(name) << c.rules << c.lines << c.rawLines << c.extension << c.reseller << expected
                        << c.why;
}

LoadedMessage messageOf(const QStringList &lines, const QString &extension,
                        const QStringList &rawLines)
{
    LoadedMessage message;
    message.lines = lines;
    message.rawLines = rawLines;
    message.extension = extension;
    return message;
}

// The rules are prepared with the same reseller and hooks as the scan, so that rule texts and
// message lines are rewritten alike and can still match. The message is passed by reference
// because the scan changes its lines, which one test looks at afterwards.
QList<FieldExplanation> explain(RuleList &rules, LoadedMessage &message, Reseller reseller,
                                const ResellerHooks &hooks)
{
    rules.prepare(reseller, hooks);
    return FieldExtraction::explain(rules, message, reseller, hooks);
}

} // namespace

void TestFieldExplanation::explanation_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rawLines");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<FieldExplanation>("expected"); // without name and rule line
    QTest::addColumn<QString>("why");

    // "Your Order #" takes up offsets 0 to 11, so the value starts at 12 and its 14 characters run
    // to the end of the line.
    addCase("prefix rule: the rest of the line",
            {.rules = {"Order #{{N}}"},
             .lines = {"Hello", "Your Order #12345 of today"},
             .outcome = Outcome::Found,
             .value = "12345 of today",
             .why = "Cut from message line 2: the rest of the line after the left text "
                    "\"Order #\".",
             .messageLine = 1,
             .valueStart = 12,
             .valueLength = 14});
    addCase("delimited rule: between the texts",
            {.rules = {"Total: {{T}} USD"},
             .lines = {"Total: 25.00 USD"},
             .outcome = Outcome::Found,
             .value = "25.00",
             .why = "Cut from message line 1: between the left text \"Total: \" and the right "
                    "text \" USD\".",
             .messageLine = 0,
             .valueStart = 7,
             .valueLength = 5});
    // The right text occurs at offset 0, before the left text at 4, and not again after it. This
    // counts as found with an empty value at offset 5, not as a missing right text, whose value
    // would be "-".
    addCase("right text before the left text: an empty value",
            {.rules = {"<{{F}}>"},
             .lines = {"> x <y"},
             .outcome = Outcome::Found,
             .value = "",
             .why = "Cut from message line 1: between the left text \"<\" and the right text "
                    "\">\".",
             .messageLine = 0,
             .valueStart = 5,
             .valueLength = 0});
    // The first line lacks the "#" and the second differs in case: the left text must match
    // exactly.
    addCase("no line holds the left text",
            {.rules = {"Order #{{N}}"},
             .lines = {"Order 12", "order #3"},
             .outcome = Outcome::NoLineWithLeftText,
             .value = "-",
             .why = "No message line holds the left text \"Order #\"."});
    addCase("the right text does not follow",
            {.rules = {"Total: {{T}} USD"},
             .lines = {"x", "Total: 25.00 EUR", "Total: 3 EUR"},
             .outcome = Outcome::RightTextMissing,
             .value = "-",
             .why = "Message line 2 holds the left text \"Total: \", but no line with the left "
                    "text holds the right text \" USD\".",
             .messageLine = 1});
    // The context line has to equal the whole message line, so "Billing address:" with its colon
    // is passed over and the third line matches.
    addCase("context rule: the line after the context line",
            {.rules = {"Billing address", "{{A}}"},
             .lines = {"Billing address:", "Old Road 1", "Billing address", "12 Main St"},
             .outcome = Outcome::Found,
             .value = "12 Main St",
             .why = "Message line 3 equals the context line \"Billing address\", so the value "
                    "is the next line, message line 4.",
             .messageLine = 3,
             .valueStart = 0,
             .valueLength = 10,
             .contextMessageLine = 2});
    // There is no next line to cut from, so messageLine stays -1 although the outcome is Found.
    addCase("context line on the last line",
            {.rules = {"Billing", "{{A}}"},
             .lines = {"x", "Billing"},
             .outcome = Outcome::Found,
             .value = "",
             .why = "Message line 2 equals the context line \"Billing\" and is the last line: "
                    "the value is empty.",
             .contextMessageLine = 1});
    addCase("context line not found",
            {.rules = {"Billing address", "{{A}}"},
             .lines = {"Billing address:", "12 Main St"},
             .outcome = Outcome::ContextLineNotFound,
             .value = "-",
             .why = "No message line equals the context line \"Billing address\"."});
    // The message starts with a blank line on purpose: a rule without a context line must not
    // treat it as a match and return "12 Main St".
    addCase("context rule first in the rule list",
            {.rules = {"{{A}}"},
             .lines = {"", "12 Main St"},
             .outcome = Outcome::NoContextLine,
             .value = "-",
             .why = "A line that holds only the field takes the line after its context line, "
                    "the template line before it; this rule is the first line, so it finds "
                    "nothing."});
    // Here the template line before the field is blank and so is the first message line. They are
    // equal, yet a blank line does not serve as context.
    addCase("context rule after a blank line",
            {.rules = {"Name:{{Name}}", "", "{{A}}"},
             .lines = {"", "12 Main St"},
             .outcome = Outcome::NoContextLine,
             .value = "-",
             .why = "A line that holds only the field takes the line after its context line, "
                    "the template line before it; that line is blank or holds \"{{\" or \"}}\", "
                    "so the rule finds nothing."});
    // The line would fit the right text, but without a left text the rule is not tried as a match.
    addCase("right text only",
            {.rules = {"{{W}} kg"},
             .lines = {"5 kg"},
             .outcome = Outcome::FindsNothing,
             .value = "-",
             .why = "The rule has a right text but no left text, so it never finds anything: "
                    "write the text that stands before the value in front of \"{{\"."});
    addCase("no message lines", {.rules = {"Name:{{Name}}"},
                                 .lines = {},
                                 .outcome = Outcome::NoMessageLines,
                                 .value = "-",
                                 .why = "The message has no text lines."});
    // The cut on the first line is 19 characters long, including the final equals sign, while the
    // joined value has 22. Joining stops after "ws", which has no equals sign at its end, so "x"
    // is not taken.
    addCase(
        "soft line breaks joined",
        {.rules = {"Product: {{P}}"},
         .lines = {"Product: Super Tool for Win=", "do=", "ws", "x"},
         .outcome = Outcome::Found,
         .value = "Super Tool for Windows",
         .why =
             "Cut from message line 1: the rest of the line after the left text "
             "\"Product: \". The value goes on over soft line breaks (lines that end in an equals "
             "sign); lines joined: 2.",
         .messageLine = 0,
         .valueStart = 9,
         .valueLength = 19,
         .joinedLines = 2});
    // The span covers all four characters "a=b=", but both equals signs are gone from the value,
    // the inner one too. With no line to join, the wording leaves out the sentence about soft line
    // breaks.
    addCase("soft line break on the last line joins nothing",
            {.rules = {"V:{{V}}"},
             .lines = {"V:a=b="},
             .outcome = Outcome::Found,
             .value = "ab",
             .why = "Cut from message line 1: the rest of the line after the left text \"V:\".",
             .messageLine = 0,
             .valueStart = 2,
             .valueLength = 4});
    // The value comes from the raw line, where it is longer, while the span still describes the
    // four characters "J?rg" on the message line.
    addCase("the \"?\" repair takes a raw line",
            {.rules = {"Name: {{Name}}"},
             .lines = {"Name: J?rg"},
             .outcome = Outcome::Found,
             .value = "Jörg Weiß",
             .why = "Cut from message line 1: the rest of the line after the left text "
                    "\"Name: \". The value held \"?\", so it was taken from raw line 2 (the "
                    "message file read as UTF-8).",
             .messageLine = 0,
             .valueStart = 6,
             .valueLength = 4,
             .rawLine = 1,
             .rawLines = {"Subject: x", "Name: Jörg Weiß"}});
    // A failed repair gives "ERROR" and not the damaged text. rawLine stays -1 because no raw line
    // held the left text.
    addCase("the \"?\" repair finds no raw line",
            {.rules = {"Name: {{Name}}"},
             .lines = {"Name: J?rg"},
             .outcome = Outcome::NoRawLine,
             .value = "ERROR",
             .why = "The value held \"?\" (characters lost in decoding) and the \"?\" repair "
                    "found no raw line: no line of the message file read as UTF-8 holds the left "
                    "text \"Name: \".",
             .messageLine = 0,
             .valueStart = 6,
             .valueLength = 4,
             .rawLines = {"Subject: x"}});
    // The outcome is the same as in the case above, but rawLine is set, and from that the wording
    // can tell an empty raw line from a missing one.
    addCase("the \"?\" repair finds a raw line with nothing after the left text",
            {.rules = {"Name:{{N}}"},
             .lines = {"Name:?"},
             .outcome = Outcome::NoRawLine,
             .value = "ERROR",
             .why = "The value held \"?\" (characters lost in decoding) and the \"?\" repair "
                    "found no raw line: raw line 1 holds the left text but nothing after it.",
             .messageLine = 0,
             .valueStart = 5,
             .valueLength = 1,
             .rawLine = 0,
             .rawLines = {"Name:"}});
    // The rule becomes "Total = {{T}}". The message line first has its blanks collapsed to "Total
    // amount = 9" and then becomes "Total = 9", where the value stands at offset 8.
    addCase("reseller steps: rule and line rewritten before matching",
            {.rules = {"Total  = {{T}}"},
             .lines = {"Sum", "Total amount  =  9"},
             .outcome = Outcome::Found,
             .value = "9",
             .why = "Cut from message line 2: the rest of the line after the left text "
                    "\"Total = \".",
             .messageLine = 1,
             .valueStart = 8,
             .valueLength = 1,
             .reseller = Reseller::Shareit});
    // The hook empties the value after the cut, so the span keeps the eight characters of the
    // link.
    addCase("reseller steps: context value blanked",
            {.rules = {"Link", "{{L}}"},
             .lines = {"Link", "http://x"},
             .outcome = Outcome::Found,
             .value = "",
             .why = "Message line 1 equals the context line \"Link\", so the value is the next "
                    "line, message line 2.",
             .messageLine = 1,
             .valueStart = 0,
             .valueLength = 8,
             .contextMessageLine = 0,
             .reseller = Reseller::Shareit});
    // The left text ends in a blank that the line has only once "=20" is turned into one, so
    // without the repair nothing would match. The offset 6 refers to the repaired line.
    addCase("eml: the soft-space repair prepares the line first",
            {.rules = {"Name: {{Name}}"},
             .lines = {"Name:=20John"},
             .outcome = Outcome::Found,
             .value = "John",
             .why = "Cut from message line 1: the rest of the line after the left text "
                    "\"Name: \".",
             .messageLine = 0,
             .valueStart = 6,
             .valueLength = 4,
             .extension = ".eml"});
}

void TestFieldExplanation::explanation()
{
    QFETCH(QStringList, rules);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rawLines);
    QFETCH(QString, extension);
    QFETCH(Reseller, reseller);
    QFETCH(FieldExplanation, expected);
    QFETCH(QString, why);

    RuleList ruleList(rules);
    LoadedMessage message = messageOf(lines, extension, rawLines);
    const FakeResellerHooks hooks;
    const QList<FieldExplanation> explanations = explain(ruleList, message, reseller, hooks);
    QVERIFY(!explanations.isEmpty());
    FieldExplanation last = explanations.last();
    // Each case ends with the field rule it is about, so the last explanation must belong to the
    // last rule line.
    QCOMPARE(last.ruleLine, rules.size() - 1);
    QCOMPARE(last.name, ruleList.rule(last.ruleLine)->fieldName());
    // Both were checked above and are unset in the expected trace, so they are reset before the
    // whole is compared.
    last.name.clear();
    last.ruleLine = -1;
    // Value and outcome are compared on their own first, since a mismatch there prints more than
    // one between two whole traces.
    QCOMPARE(last.value, expected.value);
    QCOMPARE(last.outcome, expected.outcome);
    QCOMPARE(last, expected);
    // Uses the list's own entry, because the copy has lost its name and rule line.
    QCOMPARE(explainField(explanations.last(), ruleList, English()), why);

    // The trace changes nothing: the parsing run's own scan gives the same cells.
    RuleList runRules(rules);
    // The traced scan may have rewritten the lines of the first message and the texts of the first
    // rule list, so the run starts from fresh ones.
    LoadedMessage runMessage = messageOf(lines, extension, rawLines);
    const QList<FieldValue> cells = FieldExtraction::extract(runRules, runMessage, reseller, hooks);
    QCOMPARE(cells.size(), explanations.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        QCOMPARE(cells.at(i).value, explanations.at(i).value);
}

void TestFieldExplanation::everyPieceIsTranslated()
{
    RuleList rules({"Total: {{T}} USD"});
    LoadedMessage message = messageOf({"Total: 25.00 EUR"}, QStringLiteral(".txt"), {});
    const QList<FieldExplanation> explanations =
        explain(rules, message, Reseller::None, ResellerHooks());
    // Line numbers, quoted rule texts and the closing full stop stand outside the marks: they are
    // inserted as they are, and the pieces of the sentence between them are translated one by one.
    QCOMPARE(explainField(explanations.first(), rules, Marking()),
             QStringLiteral("<Message line >1< holds the left text >\"Total: \"<, but no line with "
                            "the left text holds the right text >\" USD\"."));
}

void TestFieldExplanation::unreachedLinesArePreparedForShowing()
{
    // The rule matches on the first line; the scan never reaches the others, which a run leaves
    // as they were and the trace prepares for showing. The line the value was cut from stays as
    // the scan left it.
    RuleList rules({"Name:{{Name}}"});
    // The second line needs the soft-space repair and the third both Shareit rewrites, so the two
    // kinds of preparation are visible on lines the scan did not reach.
    LoadedMessage message =
        messageOf({"Name:=20Ann", "Street:=20Main", "Total amount  =  5"}, ".eml", {});
    const FakeResellerHooks hooks;
    explain(rules, message, Reseller::Shareit, hooks);
    QCOMPARE(message.lines, (QStringList{"Name: Ann", "Street: Main", "Total = 5"}));

    LoadedMessage run =
        messageOf({"Name:=20Ann", "Street:=20Main", "Total amount  =  5"}, ".eml", {});
    RuleList runRules({"Name:{{Name}}"});
    FieldExtraction::extract(runRules, run, Reseller::Shareit, hooks);
    // The first line was repaired in the run as well, because the scan had to look at it; the
    // other two keep their original text.
    QCOMPARE(run.lines, (QStringList{"Name: Ann", "Street:=20Main", "Total amount  =  5"}));
}

void TestFieldExplanation::explanationsFollowTheRuleList()
{
    // Of six template lines three hold a field. "{{}}" has an empty name but is explained like the
    // others, taking "x" after its context line "Billing", and the two fields called "Name" stay
    // separate entries.
    RuleList rules({"Title", "A:{{Name}}", "Billing", "{{}}", "", "B:{{Name}}"});
    LoadedMessage message = messageOf({"A:1", "Billing", "x", "B:2"}, ".txt", {});
    const QList<FieldExplanation> explanations =
        explain(rules, message, Reseller::None, ResellerHooks());
    QStringList names;
    QList<qsizetype> ruleLines;
    QStringList values;
    for (const FieldExplanation &explanation : explanations) {
        names << explanation.name;
        ruleLines << explanation.ruleLine;
        values << explanation.value;
    }
    QCOMPARE(names, (QStringList{"Name", "", "Name"}));
    // The numbers are positions in the whole rule list, with plain and blank lines counted, not
    // positions among the fields.
    QCOMPARE(ruleLines, (QList<qsizetype>{1, 3, 5}));
    QCOMPARE(values, (QStringList{"1", "x", "2"}));
}

QTEST_GUILESS_MAIN(TestFieldExplanation)
#include "tst_fieldexplanation.moc"
