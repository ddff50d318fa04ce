/*
 * Runs single lines through the reseller-specific rewriting hooks and checks both the new text and
 * the returned flag. Each row built by hooks_data() names a hook, a reseller, an input and the
 * expected result, and hooks() picks the matching call. Many rows expect no change, which pins the
 * limits of a rewrite: the wrong reseller, other letter case or a similar line. The last test
 * chains two hooks in the order in which a line meets them, before and after repair.
 */
#include "resellers/ResellerRewrites.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Selects the method that hooks() calls, so that one table can cover all five.
enum class Hook { RuleLine, BeforeRepair, AfterRepair, ContextValue, RawLine };
} // namespace

class TestResellerRewrites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hooks_data();
    void hooks();
    void shareitTotalLineReadsAsItsTemplate();

private:
    static void row(const char *name, Hook hook, Reseller reseller, const QString &text,
                    const QString &expected);
};

// Keeps the values in the order of the columns added in hooks_data(); a column added there needs a
// value here too.
void TestResellerRewrites::row(const char *name, Hook hook, Reseller reseller, const QString &text,
                               const QString &expected)
{
    QTest::newRow(name) << hook << reseller << text << expected;
}

void TestResellerRewrites::hooks_data()
{
    QTest::addColumn<Hook>("hook");
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const auto R = Reseller::Shareit;
    const auto K = Reseller::SoftKey;
    const auto A = Reseller::Avangate;
    // For Shareit the run of blanks on either side of an equals sign shrinks to one, while a colon
    // is left alone. The SoftKey rows below expect the reverse.
    row("rule: Shareit spaced equals", Hook::RuleLine, R, u"Total amount  =  {{Total}}"_s,
        u"Total amount = {{Total}}"_s);
    row("rule: Shareit spaced colon stays", Hook::RuleLine, R, u"Total  : {{Total}}"_s,
        u"Total  : {{Total}}"_s);
    row("rule: SoftKey spaced colon", Hook::RuleLine, K, u"Имя  :  {{Name}}"_s,
        u"Имя : {{Name}}"_s);
    row("rule: SoftKey spaced equals stays", Hook::RuleLine, K, u"A  =  {{A}}"_s, u"A  =  {{A}}"_s);
    row("rule: Avangate untouched", Hook::RuleLine, A, u"A  =  {{A}}"_s, u"A  =  {{A}}"_s);

    row("before: Shareit spaced equals", Hook::BeforeRepair, R, u"Total amount  =  25.00"_s,
        u"Total amount = 25.00"_s);
    row("before: Shareit spaced colon stays", Hook::BeforeRepair, R, u"Price  : 5"_s,
        u"Price  : 5"_s);
    row("before: SoftKey spaced colon", Hook::BeforeRepair, K, u"Имя  :  Иван"_s, u"Имя : Иван"_s);
    row("before: SoftKey link line emptied", Hook::BeforeRepair, K,
        u"Ссылка: http://softkey.example/dl"_s, QString());
    row("before: SoftKey secure link stays", Hook::BeforeRepair, K,
        u"Ссылка: https://softkey.example/dl"_s, u"Ссылка: https://softkey.example/dl"_s);
    // The cut starts at the blank before "от", so no trailing blank is left. It needs "Ваш заказ"
    // in the line: the row with "Заказ №1" keeps its date.
    row("before: SoftKey order date cut", Hook::BeforeRepair, K, u"Ваш заказ №123 от 12.03.2024"_s,
        u"Ваш заказ №123"_s);
    row("before: SoftKey order line without date", Hook::BeforeRepair, K, u"Ваш заказ №123"_s,
        u"Ваш заказ №123"_s);
    row("before: SoftKey date of another line stays", Hook::BeforeRepair, K,
        u"Заказ №1 от 12.03.2024"_s, u"Заказ №1 от 12.03.2024"_s);
    row("before: Avangate untouched", Hook::BeforeRepair, A, u"Total amount  =  5"_s,
        u"Total amount  =  5"_s);
    row("before: AllSoft link stays", Hook::BeforeRepair, Reseller::AllSoft, u"http://x"_s,
        u"http://x"_s);

    row("after: Avangate reference", Hook::AfterRepair, A, u"Avangate reference: 1234567"_s,
        u"2Checkout reference: 1234567"_s);
    row("after: Avangate reference in other case stays", Hook::AfterRepair, A,
        u"Avangate Reference: 1"_s, u"Avangate Reference: 1"_s);
    row("after: Shareit reference", Hook::AfterRepair, R, u"ShareIt Ref.No. 555"_s,
        u"ShareIt Ref # 555"_s);
    row("after: Shareit total", Hook::AfterRepair, R, u"Total amount: 25.00 USD"_s,
        u"Total: 25.00 USD"_s);
    row("after: Shareit discount", Hook::AfterRepair, R, u"Net discount: 0.00"_s,
        u"Net Discount: 0.00"_s);
    // Both replacements apply to the same line, and neither needs a colon after the label.
    row("after: Shareit total and discount", Hook::AfterRepair, R,
        u"Total amount incl. Net discount"_s, u"Total incl. Net Discount"_s);
    row("after: Shareit Avangate label stays", Hook::AfterRepair, R, u"Avangate reference: 1"_s,
        u"Avangate reference: 1"_s);
    row("after: Avangate Shareit label stays", Hook::AfterRepair, A, u"Total amount: 1"_s,
        u"Total amount: 1"_s);

    row("context: SoftKey link", Hook::ContextValue, K, u"http://softkey.example/key"_s, QString());
    // The notice is found inside a longer text and the entire value is emptied, including the
    // words before it. The match depends on capitals, as the next row shows.
    row("context: SoftKey key notice", Hook::ContextValue, K,
        u"Внимание! КЛЮЧ БУДЕТ ДОСТАВЛЕН ВАМ В БЛИЖАЙШЕЕ ВРЕМЯ."_s, QString());
    row("context: SoftKey notice in small letters stays", Hook::ContextValue, K,
        u"ключ будет доставлен вам в ближайшее время"_s,
        u"ключ будет доставлен вам в ближайшее время"_s);
    row("context: SoftKey key stays", Hook::ContextValue, K, u"AAAA-BBBB"_s, u"AAAA-BBBB"_s);
    row("context: AllSoft link stays", Hook::ContextValue, Reseller::AllSoft, u"http://x"_s,
        u"http://x"_s);

    row("raw: Shareit spaced equals", Hook::RawLine, R, u"Total  =  5"_s, u"Total = 5"_s);
    row("raw: Shareit spaced colon stays", Hook::RawLine, R, u"Total  :  5"_s, u"Total  :  5"_s);
    row("raw: SoftKey untouched", Hook::RawLine, K, u"A  =  5"_s, u"A  =  5"_s);
}

void TestResellerRewrites::hooks()
{
    QFETCH(Hook, hook);
    QFETCH(Reseller, reseller);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The hooks edit the text in place, so the input is kept for the check of the flag below.
    const QString original = text;
    const ResellerRewrites rewrites;
    const ResellerHooks &hooks = rewrites;
    bool changed = false;
    switch (hook) {
    case Hook::RuleLine:
        changed = hooks.rewriteRuleLine(reseller, text);
        break;
    case Hook::BeforeRepair:
        changed = hooks.rewriteLineBeforeRepair(reseller, text);
        break;
    case Hook::AfterRepair:
        changed = hooks.rewriteLineAfterRepair(reseller, text);
        break;
    case Hook::ContextValue:
        changed = hooks.blankContextValue(reseller, text);
        break;
    case Hook::RawLine:
        changed = hooks.prepareRawLine(reseller, text);
        break;
    }
    QCOMPARE(text, expected);
    // The flag must be true exactly when the text changed. A hook that reports a change on a
    // "stays" row fails even though its text is right.
    QCOMPARE(changed, original != expected);
}

// Each hook does half of the work: the first turns "Total amount  =  25.00" into "Total amount =
// 25.00", the second shortens that to "Total = 25.00". Both must report a change.
void TestResellerRewrites::shareitTotalLineReadsAsItsTemplate()
{
    const ResellerRewrites rewrites;
    QString line = u"Total amount  =  25.00"_s;
    QVERIFY(rewrites.rewriteLineBeforeRepair(Reseller::Shareit, line));
    QVERIFY(rewrites.rewriteLineAfterRepair(Reseller::Shareit, line));
    QCOMPARE(line, u"Total = 25.00"_s);
}

QTEST_GUILESS_MAIN(TestResellerRewrites)
#include "tst_resellerrewrites.moc"
