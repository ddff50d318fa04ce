/*
 * These tests pin down how RuleLine splits one template line around its first "{{" and first "}}"
 * into left text, field name and right text, and which Kind follows from the two texts. Each test
 * is a pair: the _data slot fills a table, and the slot of the same name runs once per row. One
 * pair covers lines that split, the other lines for which split() gives no value. Both also check
 * hasMarker(), which is true as soon as either marker occurs.
 */
#include "rules/RuleLine.h"

#include <QTest>

// Lets the table hold Kind values: addColumn and QFETCH pass them by meta-type.
Q_DECLARE_METATYPE(RuleLine::Kind)

class TestRuleLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsRules_data();
    void splitsRules();
    void linesThatAreNoRule_data();
    void linesThatAreNoRule();
};

void TestRuleLine::splitsRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("right");
    QTest::addColumn<RuleLine::Kind>("kind");

    using Kind = RuleLine::Kind;
    QTest::newRow("prefix") << QStringLiteral("Order #{{OrderNumber}}") << "Order #"
                            << "OrderNumber" << QString() << Kind::Prefix;
    QTest::newRow("delimited, blanks belong to the texts")
        << QStringLiteral("Total: {{Total}} USD") << "Total: "
        << "Total"
        << " USD" << Kind::Delimited;
    QTest::newRow("context") << QStringLiteral("{{Address}}") << QString() << "Address" << QString()
                             << Kind::Context;
    // Text on the left or on neither side gives a usable kind, but right text without left text
    // gives FindsNothing.
    QTest::newRow("right text alone finds nothing")
        << QStringLiteral("{{Weight}} kg") << QString() << "Weight"
        << " kg" << Kind::FindsNothing;
    QTest::newRow("markers touching: empty field name")
        << QStringLiteral("{{}}") << QString() << QString() << QString() << Kind::Context;
    QTest::newRow("blanks of the field name kept") << QStringLiteral(" a {{ F }} b ") << " a "
                                                   << " F "
                                                   << " b " << Kind::Delimited;
    QTest::newRow("first markers only") << QStringLiteral("a{{F}}b{{G}}c") << "a"
                                        << "F"
                                        << "b{{G}}c" << Kind::Delimited;
    // The first "}}" is at index 4, so the name is what lies between 2 and 4, "{F", and the right
    // text starts at 6 with the last brace.
    QTest::newRow("a third brace belongs to the name")
        << QStringLiteral("{{{F}}}") << QString() << "{F"
        << "}" << Kind::FindsNothing;
    // Each marker is searched from the start of the line. Here "}}" is at 1 and "{{" at 4: left is
    // everything before 4, right is everything from 3, and the two overlap on "y".
    QTest::newRow("closing marker first: no name, right text from it")
        << QStringLiteral("x}}y{{z") << "x}}y" << QString() << "y{{z" << Kind::Delimited;
    QTest::newRow("closing marker first, nothing around")
        << QStringLiteral("}}{{") << "}}" << QString() << "{{" << Kind::Delimited;
    QTest::newRow("letter case and non-ASCII kept")
        << QStringLiteral("Заказ №{{Номер}}") << "Заказ №"
        << "Номер" << QString() << Kind::Prefix;
}

void TestRuleLine::splitsRules()
{
    QFETCH(QString, line);
    QFETCH(QString, left);
    QFETCH(QString, fieldName);
    QFETCH(QString, right);
    QFETCH(RuleLine::Kind, kind);

    const std::optional<RuleLine> rule = RuleLine::split(line);
    // QVERIFY leaves the function on failure, so the optional is not dereferenced when empty.
    QVERIFY(rule);
    QCOMPARE(rule->left(), left);
    QCOMPARE(rule->fieldName(), fieldName);
    QCOMPARE(rule->right(), right);
    QCOMPARE(rule->kind(), kind);
    QVERIFY(RuleLine::hasMarker(line));
}

void TestRuleLine::linesThatAreNoRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hasMarker");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("free text") << QStringLiteral("Billing address") << false;
    QTest::newRow("opening marker only") << QStringLiteral("Total {{Total") << true;
    QTest::newRow("closing marker only") << QStringLiteral("Total}} USD") << true;
    QTest::newRow("single braces") << QStringLiteral("{Total}") << false;
    // "}}" is found at index 1 but "{{" nowhere, so there is a marker and still no rule.
    QTest::newRow("braces that do not pair up") << QStringLiteral("{}}") << true;
}

void TestRuleLine::linesThatAreNoRule()
{
    QFETCH(QString, line);
    QFETCH(bool, hasMarker);

    QVERIFY(!RuleLine::split(line));
    QCOMPARE(RuleLine::hasMarker(line), hasMarker);
}

QTEST_GUILESS_MAIN(TestRuleLine)
#include "tst_ruleline.moc"
