/*
 * Checks how rule lines with {{field}} markers turn message lines into cell values, and what
 * extraction leaves changed afterwards. A typical test builds a RuleList and a LoadedMessage,
 * hands both to FieldExtraction::extract() with a reseller and a hooks object, and compares the
 * values in rule order. A field that is not found reads "-"; a value with lost characters that the
 * raw lines cannot restore reads "ERROR". Extraction writes rewritten text back into the rule
 * list, message lines and raw lines, so the order of rules and calls affects later results. The
 * tests after the two big tables follow that lasting state through later messages, copies and
 * template files.
 */
#include "FakeResellerHooks.h"
#include "mail/LoadedMessage.h"
#include "rules/FieldExtraction.h"
#include "rules/RuleList.h"
#include "rules/TemplateFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>

// Makes Reseller known to Qt's meta-type system, on which addColumn<Reseller>() and QFETCH rely
// for the reseller column.
Q_DECLARE_METATYPE(Reseller)

class TestFieldExtraction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data: the data slot fills the table
    // first, then the test slot runs once per row.
    void cells_data();
    void cells();
    void hooksAreCalledAtTheirPoints_data();
    void hooksAreCalledAtTheirPoints();
    void fieldNamesFollowTheRuleList();
    void rewrittenRuleLineStaysForLaterMessages();
    void rewrittenContextLineStaysForLaterMessages();
    void preparedCopyLeavesTheOriginalAlone();
    void unchangedListIsNotRewrittenAgain();
    void contextLineFromThePreviousTemplateFile_data();
    void contextLineFromThePreviousTemplateFile();
};

namespace {

// One row of the cells() table. The defaults describe a plain text message from no particular
// reseller, so a row names just what it depends on. Designated initializers must follow the order
// of declaration, so moving a member breaks the rows that use it.
struct Case {
    QStringList rules = {};
    QStringList lines = {};
    QStringList cells = {}; // one per field rule, in rule order
    QString extension = QStringLiteral(".txt");
    Reseller reseller = Reseller::None;
    // Lines consulted when a value holds a question mark. Left empty, such a value has nothing to
    // be restored from.
    QStringList rawLines = {};
};

// Streams the members in the order of the columns in cells_data(), which is not the order of the
// struct. Rules, lines, raw lines and cells are all QStringList, so Qt's type check would not
// notice two of them being swapped here.
void addCase(const char *name, const Case &c)
{
    QTest::newRow(name) << c.rules << c.lines << c.rawLines << c.extension << c.reseller << c.cells;
}

// Builds a new message on each call. Extraction rewrites the lines in place, so a message that has
// been through it no longer holds the text it was given.
LoadedMessage messageOf(const QStringList &lines, const QString &extension = QStringLiteral(".txt"),
                        const QStringList &rawLines = {})
{
    LoadedMessage message;
    message.lines = lines;
    message.rawLines = rawLines;
    message.extension = extension;
    return message;
}

// Keeps the values and drops the field names, so a comparison through this helper says nothing
// about names; fieldNamesFollowTheRuleList() compares whole FieldValue entries instead.
QStringList cellsOf(const QList<FieldValue> &values)
{
    QStringList cells;
    for (const FieldValue &value : values)
        cells.append(value.value);
    return cells;
}

QString templatePath(const QString &name)
{
    return QDir(TestEnvironment::dataDir()).filePath(QStringLiteral("templates/") + name);
}

} // namespace

// Each row runs against a fresh rule list and message, so rows cannot influence one another.
// Within a row the rules run in order on the same message, and some rows depend on what an earlier
// rule did to the lines.
void TestFieldExtraction::cells_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rawLines");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QStringList>("cells");

    // Prefix and delimited rules.
    addCase("prefix rule takes the rest of the line",
            {.rules = {"Order #{{OrderNumber}}"}, .lines = {"Order #12345"}, .cells = {"12345"}});
    // The left text may stand anywhere in the line; the value starts right behind it and runs to
    // the end, so "Your " is dropped and " of today" stays.
    addCase("prefix rule matches inside a line", {.rules = {"Order #{{OrderNumber}}"},
                                                  .lines = {"Your Order #12345 of today"},
                                                  .cells = {"12345 of today"}});
    addCase("delimited rule takes the text between",
            {.rules = {"Total: {{Total}} USD"}, .lines = {"Total: 25.00 USD"}, .cells = {"25.00"}});
    addCase("delimited rule without its right text on any line",
            {.rules = {"Total: {{Total}} USD"}, .lines = {"Total: 25.00 EUR"}, .cells = {"-"}});
    // A line must hold both texts to count. The EUR line has the left text but not " USD", so the
    // scan moves on instead of ending there with "-".
    addCase("delimited rule skips a line with the left text alone",
            {.rules = {"Total: {{Total}} USD"},
             .lines = {"Total: 25.00 EUR", "Total: 30.00 USD"},
             .cells = {"30.00"}});
    // The line matches because it holds both "<" and ">", whatever their order. With ">" at index
    // 0 and "<" at index 4 there is nothing to cut out between them, which gives an empty value
    // and not "-".
    addCase("right text before the left text gives an empty value",
            {.rules = {"<{{F}}>"}, .lines = {"> x <y"}, .cells = {""}});
    addCase("right text right after the left text gives an empty value",
            {.rules = {"[{{F}}]"}, .lines = {"[]"}, .cells = {""}});
    addCase("left text at the end of the line gives an empty value",
            {.rules = {"Name:{{Name}}"}, .lines = {"Name:"}, .cells = {""}});
    addCase("nothing is trimmed",
            {.rules = {"Name:{{Name}}"}, .lines = {"Name:   John  "}, .cells = {"   John  "}});
    addCase("first matching line wins",
            {.rules = {"Id:{{Id}}"}, .lines = {"Id:1", "Id:2"}, .cells = {"1"}});
    addCase("searches are case-sensitive",
            {.rules = {"Id:{{Id}}"}, .lines = {"ID:1"}, .cells = {"-"}});
    addCase(
        "non-ASCII texts",
        {.rules = {"Заказ №{{N}} от"}, .lines = {"Ваш Заказ №42 от 1.2.2024"}, .cells = {"42"}});
    // The text after the marker cannot anchor a search by itself. Such a rule still walks through
    // all lines, which later rows use to get lines prepared before another rule runs.
    addCase("right text alone finds nothing",
            {.rules = {"{{Weight}} kg"}, .lines = {"5 kg", " kg", ""}, .cells = {"-"}});
    addCase("message without lines",
            {.rules = {"Name:{{Name}}", "Billing", "{{A}}"}, .lines = {}, .cells = {"-", "-"}});
    // A line becomes a rule when it holds both markers. "Total {{" has just one, so it adds no
    // cell, not even a "-".
    addCase("lines without markers make no cells",
            {.rules = {"Order confirmation", "", "Total {{", "Order #{{OrderNumber}}"},
             .lines = {"Order #7"},
             .cells = {"7"}});

    // Context rules.
    addCase("context rule takes the line after the context line",
            {.rules = {"Billing address", "{{Address}}"},
             .lines = {"Billing address:", "Old Road 1", "Billing address", "12 Main St"},
             .cells = {"12 Main St"}});
    addCase("empty field name is a context rule",
            {.rules = {"Total", "{{}}"}, .lines = {"Total", "5"}, .cells = {"5"}});
    // The context line was found, so the result is an empty value; "-" would mean that it was not
    // found.
    addCase("context line at the end of the message gives an empty value",
            {.rules = {"Billing", "{{A}}"}, .lines = {"x", "Billing"}, .cells = {""}});
    // The line above a context rule serves as context only if it is no rule itself. The message
    // repeats the text "Name:{{Name}}" to prove this: a plain comparison would match it and return
    // "12 Main St".
    addCase("context rule after a rule line finds nothing",
            {.rules = {"Name:{{Name}}", "{{Address}}"},
             .lines = {"Name:{{Name}}", "12 Main St"},
             .cells = {"{{Name}}", "-"}});
    addCase("context rule first in the list finds nothing",
            {.rules = {"{{Address}}"}, .lines = {"", "12 Main St"}, .cells = {"-"}});
    // The message does hold an equal blank line with "x" after it, so "-" shows that a blank
    // context line is refused rather than searched for.
    addCase("blank context line finds nothing",
            {.rules = {"", "{{A}}"}, .lines = {"", "x"}, .cells = {"-"}});
    addCase("context line of blanks finds nothing",
            {.rules = {" \t ", "{{A}}"}, .lines = {" \t ", "x"}, .cells = {"-"}});
    // One marker is enough to rule a line out as context, although the same line is not a field
    // rule either.
    addCase("context line holding one marker finds nothing",
            {.rules = {"Total {{", "{{A}}"}, .lines = {"Total {{", "x"}, .cells = {"-"}});
    // The message line becomes "Sum total" through the repair before it is compared, so it equals
    // the context line from the rule list.
    addCase("context line compared after line preparation", {.rules = {"Sum total", "{{S}}"},
                                                             .lines = {"Sum=20total", "8"},
                                                             .cells = {"8"},
                                                             .extension = ".eml"});

    // Soft-space repair.
    addCase("eml: =20 becomes a blank", {.rules = {"Name:{{Name}}"},
                                         .lines = {"Name:=20John"},
                                         .cells = {" John"},
                                         .extension = ".eml"});
    addCase("eml in capitals: =20 becomes a blank", {.rules = {"Name:{{Name}}"},
                                                     .lines = {"Name:=20John"},
                                                     .cells = {" John"},
                                                     .extension = ".EML"});
    addCase("other extensions keep =20",
            {.rules = {"Name:{{Name}}"}, .lines = {"Name:=20John"}, .cells = {"=20John"}});
    // The exception belongs to lines being scanned for a match. The next row shows that a value
    // fetched from below a context line gets no such exception.
    addCase("eml: a line holding INVOICE_LINK keeps =20", {.rules = {"Link:{{L}}"},
                                                           .lines = {"Link:INVOICE_LINK=20x"},
                                                           .cells = {"INVOICE_LINK=20x"},
                                                           .extension = ".eml"});
    addCase("eml: context value repaired, INVOICE_LINK included",
            {.rules = {"Link", "{{L}}"},
             .lines = {"Link", "INVOICE_LINK=20x"},
             .cells = {"INVOICE_LINK x"},
             .extension = ".eml"});
    addCase("context value outside eml keeps =20",
            {.rules = {"Link", "{{L}}"}, .lines = {"Link", "a=20b"}, .cells = {"a=20b"}});

    // Soft-break joining.
    addCase("soft break joins the next line", {.rules = {"Product: {{Product}}"},
                                               .lines = {"Product: Super Tool for Win=", "dows"},
                                               .cells = {"Super Tool for Windows"}});
    // The value "a=b=" ends in an equals sign, so all of its equals signs go, leaving "ab", and
    // then the next line is appended.
    addCase("joining removes every equals sign",
            {.rules = {"V:{{V}}"}, .lines = {"V:a=b=", "c"}, .cells = {"abc"}});
    // The ending is tested again after each join: "a=" becomes "ab=", that becomes "abc", and
    // there it stops, so "d" is not taken.
    addCase("joining goes on while the value ends in =",
            {.rules = {"V:{{V}}"}, .lines = {"V:a=", "b=", "c", "d"}, .cells = {"abc"}});
    addCase("a lone = takes the next line",
            {.rules = {"V:{{V}}"}, .lines = {"V:=", "x"}, .cells = {"x"}});
    addCase("soft break on the last line drops the equals signs",
            {.rules = {"V:{{V}}"}, .lines = {"V:a=b="}, .cells = {"ab"}});
    // The test for a trailing equals sign looks at the cut-out value "a=", not at the line, which
    // ends in ">". The next line is appended whole, without a search for the right text.
    addCase("delimited value ending in = joins too",
            {.rules = {"<{{F}}>"}, .lines = {"<a=>", "b"}, .cells = {"ab"}});
    // The appended line skips the =20 repair even in an .eml message. Its inner equals sign
    // survives too, since "ab=20c" does not end in one and no further join strips it.
    addCase("joined line is taken as it stands", {.rules = {"V:{{V}}"},
                                                  .lines = {"V:a=", "b=20c"},
                                                  .cells = {"ab=20c"},
                                                  .extension = ".eml"});
    addCase("context value is not joined",
            {.rules = {"Head", "{{H}}"}, .lines = {"Head", "a=", "b"}, .cells = {"a="}});

    // Values that lost characters.
    addCase("question mark takes the raw line", {.rules = {"Name: {{Name}}"},
                                                 .lines = {"Name: J?rg"},
                                                 .cells = {"Jörg Weiß"},
                                                 .rawLines = {"Subject: x", "Name: Jörg Weiß"}});
    // The right text is not cut off a raw line, so " USD" stays in the value although the rule
    // names it as the end.
    addCase("raw line is taken whole after the left text", {.rules = {"Total: {{T}} USD"},
                                                            .lines = {"Total: 5 ? USD"},
                                                            .cells = {"5 € USD"},
                                                            .rawLines = {"Total: 5 € USD"}});
    // The raw line is chosen because it contains "Name:", but the cut removes the first five
    // characters, the length of the left text, from its start: "My Na" goes and "me:Jörg" remains.
    addCase("raw line is cut by the length of the left text wherever it holds it",
            {.rules = {"Name:{{N}}"},
             .lines = {"Name:?"},
             .cells = {"me:Jörg"},
             .rawLines = {"My Name:Jörg"}});
    addCase("question mark without a raw line is ERROR", {.rules = {"Name: {{Name}}"},
                                                          .lines = {"Name: J?rg"},
                                                          .cells = {"ERROR"},
                                                          .rawLines = {"Subject: x"}});
    addCase(
        "empty raw replacement is ERROR",
        {.rules = {"Name:{{N}}"}, .lines = {"Name:?"}, .cells = {"ERROR"}, .rawLines = {"Name:"}});
    // The question mark is looked for after joining: "a=" and "?" give "a?", which sends the
    // lookup to the raw lines. The raw text is not joined or stripped, so "a=b" keeps its equals
    // sign.
    addCase(
        "question mark in a joined line",
        {.rules = {"V:{{V}}"}, .lines = {"V:a=", "?"}, .cells = {"a=b"}, .rawLines = {"V:a=b"}});
    addCase("context value keeps its question mark",
            {.rules = {"Head", "{{H}}"}, .lines = {"Head", "J?rg"}, .cells = {"J?rg"}});

    // Rewrites in place that change later results.
    addCase("an earlier scan prepares the line a later value joins",
            {.rules = {"{{W}} kg", "V:{{V}}"},
             .lines = {"V:a=", "b=20c"},
             .cells = {"-", "ab c"},
             .extension = ".eml"});
    // The scan stops at "Sum", so the line below has not been through the late rewrite that
    // shortens "Total amount" to "Total". The value is therefore the original wording.
    addCase("context value taken from a line not yet prepared", {.rules = {"Sum", "{{S}}"},
                                                                 .lines = {"Sum", "Total amount 5"},
                                                                 .cells = {"Total amount 5"},
                                                                 .reseller = Reseller::Shareit});
    // The "{{W}} kg" rule finds nothing but visits both lines and stores the prepared text, so the
    // context rule after it reads "Total 5" where the previous row read "Total amount 5".
    addCase("context value taken from a line an earlier scan prepared",
            {.rules = {"{{W}} kg", "Sum", "{{S}}"},
             .lines = {"Sum", "Total amount 5"},
             .cells = {"-", "Total 5"},
             .reseller = Reseller::Shareit});
    // The first rule's visit repairs the line to "a   =b", with three blanks. The second rule's
    // visit starts with the early rewrite, which closes them up to "a =b", and now the left text
    // "a =" matches.
    addCase("a line is prepared again on every visit", {.rules = {"Key:{{K}}", "a ={{Y}}"},
                                                        .lines = {"a =20=20=b"},
                                                        .cells = {"-", "b"},
                                                        .extension = ".eml",
                                                        .reseller = Reseller::Shareit});
    // Counterpart of the row above: the early rewrite runs before the repair creates the blanks,
    // so a single visit leaves "a   =b", which does not contain "a =".
    addCase("a line visited once is prepared once", {.rules = {"a ={{Y}}"},
                                                     .lines = {"a =20=20=b"},
                                                     .cells = {"-"},
                                                     .extension = ".eml",
                                                     .reseller = Reseller::Shareit});

    // Reseller hooks.
    addCase("rule line rewritten before its markers are searched", {.rules = {"Total  = {{T}}"},
                                                                    .lines = {"Total  =  9"},
                                                                    .cells = {"9"},
                                                                    .reseller = Reseller::Shareit});
    // With Reseller::None the rule keeps its two blanks before the equals sign and the message
    // line has one, so they do not meet.
    addCase("no rewrites for another sender",
            {.rules = {"Total  = {{T}}"}, .lines = {"Total = 9"}, .cells = {"-"}});
    addCase("context line rewritten", {.rules = {"Sum  =", "{{S}}"},
                                       .lines = {"Sum  =", "4"},
                                       .cells = {"4"},
                                       .reseller = Reseller::Shareit});
    addCase("late rewrite renames a label before matching", {.rules = {"Total:{{T}}"},
                                                             .lines = {"Total amount:5"},
                                                             .cells = {"5"},
                                                             .reseller = Reseller::Shareit});
    addCase("context value blanked", {.rules = {"Link", "{{L}}"},
                                      .lines = {"Link", "http://x"},
                                      .cells = {""},
                                      .reseller = Reseller::Shareit});
    // The raw line has two blanks on each side of the equals sign and holds "Ref = " only after
    // its rewrite. The next row leaves it unrewritten and ends in ERROR.
    addCase("raw lines rewritten before the lookup", {.rules = {"Ref = {{R}}"},
                                                      .lines = {"Ref = ?"},
                                                      .cells = {"A-Ü"},
                                                      .reseller = Reseller::Shareit,
                                                      .rawLines = {"Ref  =  A-Ü"}});
    addCase("raw lines of another sender kept", {.rules = {"Ref = {{R}}"},
                                                 .lines = {"Ref = ?"},
                                                 .cells = {"ERROR"},
                                                 .rawLines = {"Ref  =  A-Ü"}});
}

// Runs each row twice, through extract() and through explain(), and expects the same cells from
// both. A failed QCOMPARE leaves the function, so the second half runs only when the first has
// passed.
void TestFieldExtraction::cells()
{
    QFETCH(QStringList, rules);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rawLines);
    QFETCH(QString, extension);
    QFETCH(Reseller, reseller);
    QFETCH(QStringList, cells);

    RuleList ruleList(rules);
    LoadedMessage message = messageOf(lines, extension, rawLines);
    const FakeResellerHooks hooks;
    QCOMPARE(cellsOf(FieldExtraction::extract(ruleList, message, reseller, hooks)), cells);

    // The same scan with its trace gives the same cells.
    RuleList traced(rules);
    // A second message is needed because extract() has already rewritten the lines of the first
    // one.
    LoadedMessage tracedMessage = messageOf(lines, extension, rawLines);
    // The rule lines are rewritten here, ahead of explain(). Rows such as "Total  = {{T}}" for
    // Shareit depend on it to match.
    traced.prepare(reseller, hooks);
    QStringList explained;
    for (const FieldExplanation &field :
         FieldExtraction::explain(traced, tracedMessage, reseller, hooks))
        explained.append(field.value);
    QCOMPARE(explained, cells);
}

// The calls column lists hook calls in order as "point|text", with the text as the hook received
// it; what a rewrite made of it shows in linesAfter and rawLinesAfter. Most of these columns share
// one type, so their order must be kept in step with the values streamed below.
void TestFieldExtraction::hooksAreCalledAtTheirPoints_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rawLines");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("linesAfter");
    QTest::addColumn<QStringList>("rawLinesAfter");

    // All rule lines are handed over before the first message line. The early hook sees "=205" and
    // the late one " 5", so the repair lies between them. "y" appears in no call because the scan
    // ends at the match.
    QTest::newRow("every rule line, then the early and late line rewrites around the repair")
        << QStringList{"Title", "Total:{{T}}"} << QStringList{"x", "Total amount:=205", "y"}
        << QStringList{}
        << QStringList{"rule|Title", "rule|Total:{{T}}",         "before|x",
                       "after|x",    "before|Total amount:=205", "after|Total amount: 5"}
        << QStringList{" 5"} << QStringList{"x", "Total: 5", "y"} << QStringList{};
    QTest::newRow("context value blanked after its repair; its line is left as it was")
        << QStringList{"Link", "{{L}}"} << QStringList{"Link", "see=20http://x"} << QStringList{}
        << QStringList{"rule|Link", "rule|{{L}}", "before|Link", "after|Link",
                       "context|see http://x"}
        << QStringList{""} << QStringList{"Link", "see=20http://x"} << QStringList{};
    // The first rule visits all three lines and changes the middle one. For the second rule "x"
    // and "B:1" are skipped as settled, while "Total: 5" goes through both hooks again because its
    // last visit altered it.
    QTest::newRow("a line that came through unchanged is not prepared again")
        << QStringList{"A:{{A}}", "B:{{B}}"} << QStringList{"x", "Total amount:=205", "B:1"}
        << QStringList{} << QStringList{"rule|A:{{A}}",
                                        "rule|B:{{B}}",
                                        "before|x",
                                        "after|x",
                                        "before|Total amount:=205",
                                        "after|Total amount: 5",
                                        "before|B:1",
                                        "after|B:1",
                                        "before|Total: 5",
                                        "after|Total: 5"}
        << QStringList{"-", "1"} << QStringList{"x", "Total: 5", "B:1"} << QStringList{};
    // No call names the second line, and its "Total amount" is not shortened as a late rewrite
    // would do. Joining builds the value alone and leaves both message lines as they were.
    QTest::newRow("joined line taken without preparation")
        << QStringList{"V:{{V}}"} << QStringList{"V:a=", "Total amount"} << QStringList{}
        << QStringList{"rule|V:{{V}}", "before|V:a=", "after|V:a="} << QStringList{"aTotal amount"}
        << QStringList{"V:a=", "Total amount"} << QStringList{};
    // The lookup rewrites raw lines one at a time and stops at the first that holds "Ref = ", so
    // "c  =  d" keeps its double blanks.
    QTest::newRow("raw lines rewritten up to the one found, and written back")
        << QStringList{"Ref = {{R}}"} << QStringList{"Ref = ?"}
        << QStringList{"a  =  b", "Ref  =  Ü", "c  =  d"}
        << QStringList{"rule|Ref = {{R}}", "before|Ref = ?", "after|Ref = ?", "raw|a  =  b",
                       "raw|Ref  =  Ü"}
        << QStringList{"Ü"} << QStringList{"Ref = ?"} << QStringList{"a = b", "Ref = Ü", "c  =  d"};
}

// Uses .eml and Shareit for all rows, so the =20 repair and the rewrites are both active and their
// order can be seen.
void TestFieldExtraction::hooksAreCalledAtTheirPoints()
{
    QFETCH(QStringList, rules);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, rawLines);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, linesAfter);
    QFETCH(QStringList, rawLinesAfter);

    RuleList ruleList(rules);
    LoadedMessage message = messageOf(lines, QStringLiteral(".eml"), rawLines);
    const FakeResellerHooks hooks;
    const QList<FieldValue> values =
        FieldExtraction::extract(ruleList, message, Reseller::Shareit, hooks);
    QCOMPARE(hooks.calls(), calls);
    QCOMPARE(cellsOf(values), cells);
    QCOMPARE(message.lines, linesAfter);
    QCOMPARE(message.rawLines.lines(), rawLinesAfter);
}

// A field name may be repeated or empty, and each rule still gets its own entry. "x}}y{{z" holds
// both markers in reverse order and yields a field with an empty name, while "Title" and the blank
// line yield none.
void TestFieldExtraction::fieldNamesFollowTheRuleList()
{
    RuleList rules({"Title", "A:{{Name}}", "{{}}", "", "B:{{Name}}", "x}}y{{z", "{{Weight}} kg"});
    LoadedMessage message = messageOf({"A:1", "B:2"});
    const QList<FieldValue> values =
        FieldExtraction::extract(rules, message, Reseller::None, ResellerHooks());
    const QList<FieldValue> expected = {
        {"Name", "1"}, {"", "-"}, {"Name", "2"}, {"", "-"}, {"Weight", "-"}};
    QCOMPARE(values, expected);
}

// One rule list serves three messages. "Total = 7" fails at first against the double blank in the
// rule, then matches after the Shareit message has had the rule line rewritten for good, even
// though the reseller is None again.
void TestFieldExtraction::rewrittenRuleLineStaysForLaterMessages()
{
    const FakeResellerHooks hooks;
    RuleList rules({"Total  = {{Total}}"});

    LoadedMessage other = messageOf({"Total = 7"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, other, Reseller::None, hooks)),
             QStringList{"-"});

    LoadedMessage shareit = messageOf({"Total  =  25.00"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, shareit, Reseller::Shareit, hooks)),
             QStringList{"25.00"});
    QCOMPARE(rules.line(0), QStringLiteral("Total = {{Total}}"));

    other = messageOf({"Total = 7"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, other, Reseller::None, hooks)),
             QStringList{"7"});
}

void TestFieldExtraction::rewrittenContextLineStaysForLaterMessages()
{
    const FakeResellerHooks hooks;
    RuleList rules({"Sum  =", "{{Sum}}"});

    LoadedMessage shareit = messageOf({"Sum  =", "4"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, shareit, Reseller::Shareit, hooks)),
             QStringList{"4"});

    // The context line now reads "Sum =": an unrewritten message line no longer equals it.
    LoadedMessage other = messageOf({"Sum  =", "5"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, other, Reseller::None, hooks)),
             QStringList{"-"});
    other = messageOf({"Sum =", "6"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, other, Reseller::None, hooks)),
             QStringList{"6"});
}

// prepare() returns whether a rule line changed. A list counts as settled for a reseller and hooks
// object once a pass has changed nothing; after that the hooks are not called for the same pair.
void TestFieldExtraction::unchangedListIsNotRewrittenAgain()
{
    FakeResellerHooks hooks;
    RuleList rules({"Total  = {{Total}}", "Name:{{Name}}"});
    // The Total line is listed with a single blank because the first prepare() has rewritten it
    // before these calls are recorded.
    const QStringList bothLines{"rule|Total = {{Total}}", "rule|Name:{{Name}}"};
    QVERIFY(rules.prepare(Reseller::Shareit, hooks));
    hooks.clearCalls();
    // The rewritten line is handed to the hooks once more; then the list stands for Shareit.
    QVERIFY(!rules.prepare(Reseller::Shareit, hooks));
    QCOMPARE(hooks.calls(), bothLines);
    hooks.clearCalls();
    QVERIFY(!rules.prepare(Reseller::Shareit, hooks));
    QVERIFY(hooks.calls().isEmpty());
    // Another reseller, other hooks and a copy are told apart.
    QVERIFY(!rules.prepare(Reseller::None, hooks));
    QCOMPARE(hooks.calls(), bothLines);
    hooks.clearCalls();
    const FakeResellerHooks otherHooks;
    QVERIFY(!rules.prepare(Reseller::Shareit, otherHooks));
    QCOMPARE(otherHooks.calls(), bothLines);
    RuleList copy = rules;
    QVERIFY(!copy.prepare(Reseller::Shareit, otherHooks));
    // otherHooks was not cleared since the previous check, so the same two entries mean that the
    // copy caused no further calls: it took over the settled state along with the lines.
    QCOMPARE(otherHooks.calls(), bothLines);
    // New lines are rewritten again.
    rules.append({"Fee  = {{Fee}}"});
    // The true result comes from the appended line alone, as the two older lines no longer change.
    QVERIFY(rules.prepare(Reseller::Shareit, hooks));
    QCOMPARE(rules.line(2), QStringLiteral("Fee = {{Fee}}"));
}

// Preparing a copy rewrites its text and its parsed rules together, so line(0) and rule(0)->left()
// agree, while the const original keeps both in their old form.
void TestFieldExtraction::preparedCopyLeavesTheOriginalAlone()
{
    const FakeResellerHooks hooks;
    const RuleList original({"Total  = {{Total}}", "Name:{{Name}}"});
    RuleList copy = original;
    QVERIFY(copy.prepare(Reseller::Shareit, hooks));
    QVERIFY(!copy.prepare(Reseller::Shareit, hooks));
    QCOMPARE(copy.line(0), QStringLiteral("Total = {{Total}}"));
    QCOMPARE(copy.rule(0)->left(), QStringLiteral("Total = "));
    QCOMPARE(original.line(0), QStringLiteral("Total  = {{Total}}"));
    QCOMPARE(original.rule(0)->left(), QStringLiteral("Total  = "));

    // apply() reads the rule list only.
    LoadedMessage message = messageOf({"Total = 3", "Name:Ann"});
    // The copy was prepared above, so its left text "Total = " already has the single blank that
    // the message line has.
    QCOMPARE(cellsOf(FieldExtraction::apply(copy, message, Reseller::Shareit, hooks)),
             (QStringList{"3", "Ann"}));
}

// Both rows use the same two files and message and differ in file order, which decides whether the
// context rule has a line above it in the joined list.
void TestFieldExtraction::contextLineFromThePreviousTemplateFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("the last line of the previous file is the context line")
        << QStringList{"context-across/first.txt", "context-across/second.txt"}
        << QStringList{"1", "12 Main St", "25.00"};
    QTest::newRow("a context rule that starts the rule list has none")
        << QStringList{"context-across/second.txt", "context-across/first.txt"}
        << QStringList{"-", "25.00", "1"};
}

// Appends the files to one rule list in the given order. The border between files leaves no trace
// there, so the last line of one file can be the context line for a rule at the start of the next.
void TestFieldExtraction::contextLineFromThePreviousTemplateFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, cells);

    RuleList rules;
    for (const QString &file : files) {
        const TemplateFile read = TemplateFile::read(templatePath(file));
        // Stops the row with the reader's own error text if a template cannot be read, instead of
        // a mismatch in cells further down.
        QVERIFY2(read.isValid(), qPrintable(read.error()));
        rules.append(read.lines());
    }
    LoadedMessage message =
        messageOf({"Order #1", "Billing address", "12 Main St", "Total: 25.00 USD"});
    QCOMPARE(cellsOf(FieldExtraction::extract(rules, message, Reseller::None, ResellerHooks())),
             cells);
}

// Supplies a main() with a QCoreApplication and no GUI. The .moc include after it is needed
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestFieldExtraction)
#include "tst_fieldextraction.moc"
