/*
 * Checks how a rule is made from a marked span of a message line, and how a field name is made
 * from the text beside it. Both tests run from tables: the slot ending in _data fills the rows,
 * and the slot of the same name without it runs once per row. In the first table an empty list as
 * the rule means that there is nothing to suggest for that mark.
 */
#include "rules/RuleSuggestion.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The rule the workbench starts from for a value marked in a message line.
class TestRuleSuggestion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void forSpan_data();
    void forSpan();
    void fieldNameOf_data();
    void fieldNameOf();
};

void TestRuleSuggestion::forSpan_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("rule");
    const QStringList mail{
        u"Billing address"_s,     u"Anna Berg"_s, u"Total: 88.20 EUR incl. VAT"_s,
        u"Order number: 10045"_s, u""_s,          u"Thanks"_s,
        u"Code: {{x}} 7"_s};
    // The mark covers "88.20". Of the text after it only the next word, EUR, goes into the rule;
    // "incl. VAT" is left out.
    QTest::newRow("delimited: the next word is the right text")
        << mail << 2 << 7 << 5 << QStringList{u"Total: {{Total}} EUR"_s};
    QTest::newRow("prefix: the mark reaches the end")
        << mail << 3 << 14 << 5 << QStringList{u"Order number: {{OrderNumber}}"_s};
    // 14 + 50 lies past the line's 19 characters, so the mark shrinks to "10045" and the rule is
    // the same as above.
    QTest::newRow("a mark past the end is cut at it")
        << mail << 3 << 14 << 50 << QStringList{u"Order number: {{OrderNumber}}"_s};
    // With no text to the left, the line above becomes both the first line of the rule and the
    // source of the field name.
    QTest::newRow("context rule: the mark starts the line")
        << mail << 1 << 0 << 4 << QStringList{u"Billing address"_s, u"{{BillingAddress}}"_s};
    QTest::newRow("no context line on the first line") << mail << 0 << 0 << 7 << QStringList{};
    QTest::newRow("no context line after a blank one") << mail << 5 << 0 << 6 << QStringList{};
    // The mark is the 7 at index 12, and the text before it already holds {{x}}.
    QTest::newRow("a marker in the left text") << mail << 6 << 12 << 1 << QStringList{};
    QTest::newRow("an empty mark") << mail << 2 << 7 << 0 << QStringList{};
    // The mail has seven lines, so the last index is 6.
    QTest::newRow("no such line") << mail << 9 << 0 << 1 << QStringList{};
}

void TestRuleSuggestion::forSpan()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QStringList, rule);
    QCOMPARE(RuleSuggestion::forSpan(lines, line, start, length), rule);
}

void TestRuleSuggestion::fieldNameOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("words and a colon") << u"Order number: "_s << u"OrderNumber"_s;
    // Of the four words Total is dropped; the others get a capital first letter and are joined,
    // without the colon.
    QTest::newRow("the last three words") << u"Total amount due today: "_s << u"AmountDueToday"_s;
    QTest::newRow("Cyrillic") << u"Номер заказа: "_s << u"НомерЗаказа"_s;
    QTest::newRow("digits stay") << u"Line 2 of the address"_s << u"OfTheAddress"_s;
    // Text without a letter still gives a name, the fixed one.
    QTest::newRow("no word") << u" #: "_s << u"Field"_s;
}

void TestRuleSuggestion::fieldNameOf()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(RuleSuggestion::fieldNameOf(text), name);
}

QTEST_MAIN(TestRuleSuggestion)
#include "tst_rulesuggestion.moc"
