/*
 * Runs the AllSoft rewriting on random and oversized messages and compares the lines it returns
 * with an expected result. Qt Test calls initTestCase before the other tests, and they depend on
 * it: it fills the reseller tables and the token list they draw on. Inputs of moderate size go
 * through both the normaliser and the literal rewriting, which must agree. For the largest ones
 * the expected lines are built in the test itself, because the index-by-index rewriting would cost
 * too much there. Both helpers take their lines by value, so one input can be handed to each of
 * them unchanged.
 */
#include "AllSoftTestData.h"
#include "LiteralAllSoftRewriting.h"
#include "resellers/AllSoftLabels.h"
#include "resellers/AllSoftReplacementTable.h"
#include "resellers/RussianTextNormaliser.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// The AllSoft rewriting on hostile input: it must end, with the plain rewriting's result, at a
// cost that stays near linear in the size of the message. Nothing here measures time; a
// quadratic rewriting would not finish these cases within the test's time limit.
class TestRussianBadInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void matchesLiteralRewriting_data();
    void matchesLiteralRewriting();
    void lineThatIsOnlyALabel();
    void oneLabelManyTimes();
    void alternatingLabelsInAMegabyteLine();
    void manyLinesAfterALineThatSplitsOften();
    void megabyteLineOfMarkup();
    void thousandsOfSerialNumberLines_data();
    void thousandsOfSerialNumberLines();
    void productLabelManyTimes();
    void titleRowsThatFeedEachOther();

private:
    QStringList normalised(QStringList lines) const;
    QStringList literal(QStringList lines) const;
    QStringList randomMessage(QRandomGenerator &random, int maxLines, int maxTokens) const;

    ResellerData m_data;
    QStringList m_tokens;
};

void TestRussianBadInput::initTestCase()
{
    m_data = AllSoftTestData::data();
    // The labels come from the program's own list, so a label added there joins the random
    // messages without a change here.
    for (const AllSoftLabel &label : AllSoftLabels::inOrder())
        m_tokens << label.text();
    // Some fragments are deliberately incomplete, such as a line-break tag without its end, so
    // that random joins form whole tags, broken tags and labels that touch. Reading row 16
    // requires at least seventeen title rows in the test data.
    m_tokens << u"Ваш ключ"_s << u"Сумма заказа:"_s << m_data.productTitleRows()[0].test
             << m_data.productTitleRows()[16].test << u"лицензия (для юридических лиц)"_s
             << u"info.example.org/2.0/userinfo.php?lang=ru"_s
             << u"rating.example.org/grade-shop.xml?"_s << u"<br/>"_s << u"<br />"_s << u"<br>"_s
             << u"<br"_s << u" />"_s << u"<b>"_s << u"</b>"_s << u"<"_s << u">"_s << u","_s
             << u"- "_s << u" шт."_s << u" шт"_s << u"\t"_s << u"  "_s << u" "_s << u" "_s
             << u"&quot;"_s << u"<a href=\"mailto:"_s << u"\">"_s << u"<a href='mailto:"_s
             << u"'>"_s << u"\"mailto:"_s << u"'mailto:"_s << u"x"_s << u"1.0"_s << u"2"_s
             << u"Tool"_s;
}

QStringList TestRussianBadInput::normalised(QStringList lines) const
{
    RussianTextNormaliser(m_data).normalise(Reseller::AllSoft, lines);
    return lines;
}

QStringList TestRussianBadInput::literal(QStringList lines) const
{
    LiteralAllSoftRewriting(m_data).rewriteAll(lines);
    return lines;
}

// Tokens are joined without separators. bounded(n) stays below n, so a message has 1 to maxLines
// lines of 0 to maxTokens tokens each, and empty lines do occur.
QStringList TestRussianBadInput::randomMessage(QRandomGenerator &random, int maxLines,
                                               int maxTokens) const
{
    QStringList lines;
    const int lineCount = 1 + random.bounded(maxLines);
    for (int line = 0; line < lineCount; ++line) {
        QString text;
        const int tokens = random.bounded(maxTokens + 1);
        for (int token = 0; token < tokens; ++token)
            text += m_tokens[random.bounded(int(m_tokens.size()))];
        lines << text;
    }
    return lines;
}

void TestRussianBadInput::matchesLiteralRewriting_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("maxTokens");
    QTest::newRow("many short messages") << 1500 << 5 << 25;
    // Six messages are enough here: a line can hold 2000 tokens, and the literal rewriting has to
    // work through them too.
    QTest::newRow("long lines, searched through their occurrences") << 6 << 2 << 2000;
}

void TestRussianBadInput::matchesLiteralRewriting()
{
    QFETCH(int, messages);
    QFETCH(int, maxLines);
    QFETCH(int, maxTokens);
    // The fixed seed gives the same messages on each run, so a failure can be repeated. Changing
    // the token list or the order of the random draws gives different messages.
    QRandomGenerator random(20240305);
    for (int message = 0; message < messages; ++message) {
        const QStringList lines = randomMessage(random, maxLines, maxTokens);
        const QStringList expected = literal(lines);
        const QStringList actual = normalised(lines);
        // The joined texts, which show the whole message when the test fails, are built on a
        // mismatch alone.
        if (actual != expected)
            QCOMPARE(actual.join(u"\n"_s), expected.join(u"\n"_s));
    }
}

void TestRussianBadInput::lineThatIsOnlyALabel()
{
    for (const AllSoftLabel &label : AllSoftLabels::inOrder()) {
        const QStringList lines{label.text()};
        QCOMPARE(normalised(lines), literal(lines));
        // The same label on two lines in a row checks that handling the first line leaves the
        // second to be handled the same way.
        QCOMPARE(normalised(lines + lines), literal(lines + lines));
    }
    // A product label with nothing after it still becomes three lines, the licence and count lines
    // being added without a value.
    QCOMPARE(normalised({u"Программа:"_s}),
             (QStringList{u"Программа:"_s, u"Лицензия:"_s, u"Количество: "_s}));
}

void TestRussianBadInput::oneLabelManyTimes()
{
    // Five characters repeated 200,000 times make a line of a million. A label that opens the line
    // causes no split, nor do its repeats directly behind it; with "x " in front there is exactly
    // one split, before the first label.
    const QString line = u"ФИО: "_s.repeated(200000);
    QCOMPARE(normalised({line}), QStringList{line});
    const QString afterText = u"x "_s + line;
    QCOMPARE(normalised({afterText}), (QStringList{u"x "_s, line}));
}

void TestRussianBadInput::alternatingLabelsInAMegabyteLine()
{
    const int pairs = 20000;
    // Each label after the first starts a new line, so 20,000 pairs give 40,000 lines. The blank
    // before a label stays at the end of the line that was cut off.
    const QStringList lines = normalised({u"ФИО: Иван Адрес: Москва "_s.repeated(pairs)});
    QCOMPARE(lines.size(), 2 * pairs);
    QCOMPARE(lines.first(), u"ФИО: Иван "_s);
    QCOMPARE(lines[1], u"Адрес: Москва "_s);
    QCOMPARE(lines.last(), u"Адрес: Москва "_s);
    QCOMPARE(lines.count(u"ФИО: Иван "_s), pairs);
}

void TestRussianBadInput::manyLinesAfterALineThatSplitsOften()
{
    // The first line becomes 20,000 lines with 50,000 more behind it. Inserting the pieces into
    // the list one at a time would shift those 50,000 on each insertion, about a billion moves in
    // all.
    QStringList lines{u"Телефон: 1 E-mail: a "_s.repeated(10000)};
    for (int i = 0; i < 50000; ++i)
        lines << u"Строка"_s;
    const QStringList rewritten = normalised(lines);
    QCOMPARE(rewritten.size(), 20000 + 50000);
    QCOMPARE(rewritten[19999], u"E-mail: a "_s);
    QCOMPARE(rewritten[20000], u"Строка"_s);
}

void TestRussianBadInput::megabyteLineOfMarkup()
{
    // All three tags of each group disappear and the 100,000 letters stay on one line. The second
    // input has neither markup nor labels and must come back unchanged.
    QCOMPARE(normalised({u"<b>a</b><br>"_s.repeated(100000)}),
             QStringList{u"a"_s.repeated(100000)});
    const QString plain = u"x"_s.repeated(2000000);
    QCOMPARE(normalised({plain}), QStringList{plain});
}

void TestRussianBadInput::thousandsOfSerialNumberLines_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("ended by the copy count") << u"Количество копий: 30000"_s;
    QTest::newRow("running to the end") << QString();
}

void TestRussianBadInput::thousandsOfSerialNumberLines()
{
    QFETCH(QString, stop);
    QStringList lines{u"Ваш серийный номер: <br />"_s};
    QString expected = u"Ваш серийный номер: "_s;
    // The serial number lines are joined onto the label line with their break tags removed. A
    // comma follows each key, the last one included: "KEY-0,KEY-1,", and so on up to "KEY-29999,".
    for (int i = 0; i < 30000; ++i) {
        lines << u"KEY-%1<br>"_s.arg(i);
        expected += u"KEY-%1,"_s.arg(i);
    }
    if (!stop.isEmpty())
        lines << stop;
    // The copy count line ends the joining and stays a line of its own.
    QStringList expectedLines{expected};
    if (!stop.isEmpty())
        expectedLines << stop;
    QCOMPARE(normalised(lines), expectedLines);
}

void TestRussianBadInput::productLabelManyTimes()
{
    // arg() fills all three places with the same number, so product 5 reads "Tool5 5.0" with a
    // count of 5, and no two products share a name or version.
    const auto productLines = [](int count) {
        QString line;
        for (int i = 0; i < count; ++i)
            line += u"Программа: Tool%1 %1.0, лицензия - %1 шт. "_s.arg(i);
        return line;
    };
    // At 300 products the literal rewriting can still serve as the reference; at 3000 the line
    // count and the last product's three lines are checked instead.
    QCOMPARE(normalised({productLines(300)}), literal({productLines(300)}));
    const QStringList many = normalised({productLines(3000)});
    QCOMPARE(many.size(), 3 * 3000);
    QCOMPARE(many.mid(3 * 2999), (QStringList{u"Программа: Tool2999"_s, u"Лицензия: лицензия "_s,
                                              u"Количество: 2999 "_s}));
    // The same product line again and again: the first version removal takes every later
    // version with it, and the word of the second one is the label itself, whose removal takes
    // every later label.
    const int repeated = 20000;
    const QString same = u"Программа: Tool 1.0, лицензия - 1 шт. "_s.repeated(repeated);
    const QStringList first{u"Программа: Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 1 "_s};
    const QStringList later{u"Программа:"_s, u"Лицензия: лицензия "_s};
    // The result has nine lines. The first three products account for one licence text each, and
    // the remaining 19,997 stay as plain text at the end of the last count line, hence repeated -
    // 3.
    QCOMPARE(
        normalised({same}),
        first + later + QStringList{u"Количество: 1 "_s} + later +
            QStringList{u"Количество: 1"_s + u", лицензия - 1"_s.repeated(repeated - 3) + u' '});
}

// A data file whose title rows each double what the next one replaces: forty rows would make a
// line of a few characters a trillion long. The line stops growing at its bound, and the rows
// that would pass it leave it alone.
void TestRussianBadInput::titleRowsThatFeedEachOther()
{
    QList<ResellerData::ProductTitleRow> rows;
    // Each row turns every "ab" into two, so n applied rows make a line of 2 * 2^n characters.
    for (int i = 0; i < 40; ++i)
        rows.append({u"ab"_s, u"abab"_s});
    const ResellerData feeding(m_data.senderAddresses(), rows, m_data.linkHosts(),
                               m_data.softkeySuffixes(), m_data.productCodes());
    QStringList lines{u"ab"_s};
    RussianTextNormaliser(feeding).normalise(Reseller::AllSoft, lines);
    QCOMPARE(lines.size(), 1);
    // The 2 is the length of the starting line "ab"; the bound grows with the line's original
    // length.
    const qsizetype longest =
        AllSoftReplacementTable::kGrowthFactor * 2 + AllSoftReplacementTable::kGrowthAllowance;
    // The lower limit matters as well: a row is left out when doubling would pass the bound, so
    // the line must already be longer than half of it. A line that stopped growing earlier would
    // fail here.
    QVERIFY2(lines[0].size() <= longest && lines[0].size() * 2 > longest,
             qPrintable(QString::number(lines[0].size())));
    // A row is applied as a whole or not at all, so the line still consists of complete "ab"
    // pairs.
    QCOMPARE(lines[0], u"ab"_s.repeated(lines[0].size() / 2));
}

QTEST_GUILESS_MAIN(TestRussianBadInput)
#include "tst_russianbadinput.moc"
