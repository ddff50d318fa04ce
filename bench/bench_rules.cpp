// The template rules applied to many messages: a 20-rule template on order notifications of
// about 150 lines, as a parsing run meets them.
#include "mail/LoadedMessage.h"
#include "rules/FieldExtraction.h"
#include "rules/ResellerHooks.h"
#include "rules/RuleList.h"

#include <QTest>

// Qt Test pairs applyTemplate() with applyTemplate_data() by the _data suffix and runs it once for
// each row added there, so the two must be renamed together.
class BenchRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applyTemplate_data();
    void applyTemplate();
};

namespace {

constexpr int kMessages = 1000;

// Gives 26 lines with 20 placeholders: 8 fields, 6 amounts, 4 sections and 2 labels that message()
// never writes. The final check in applyTemplate() relies on that total.
QStringList templateLines()
{
    QStringList lines = {QStringLiteral("Order notification"), QString()};
    for (int i = 0; i < 8; ++i)
        lines.append(QStringLiteral("Field %1: {{Field%1}}").arg(i));
    for (int i = 0; i < 6; ++i)
        lines.append(QStringLiteral("Amount %1: {{Amount%1}} USD").arg(i));
    // Here the placeholder sits on the line below its label, not beside it.
    for (int i = 0; i < 4; ++i) {
        lines.append(QStringLiteral("Section %1").arg(i));
        lines.append(QStringLiteral("{{Section%1}}").arg(i));
    }
    lines.append(QStringLiteral("Missing label: {{Missing1}}"));
    lines.append(QStringLiteral("Another missing label: {{Missing2}}"));
    return lines;
}

// The line index picks the kind of line: 23 becomes Field 2 (23 / 10), 26 becomes Amount 1 (26 /
// 25), 38 becomes Section 1 (38 / 30). Fields 8 to 14 and Section 4 match no template label, and
// each Amount label occurs two or three times.
LoadedMessage message(int number, bool softSpaces)
{
    const QString blank = softSpaces ? QStringLiteral("=20") : QStringLiteral(" ");
    LoadedMessage m;
    m.extension = QStringLiteral(".eml");
    for (int i = 0; i < 150; ++i) {
        if (i % 10 == 3)
            m.lines.append(QStringLiteral("Field %1:%2value %3 of message %4")
                               .arg(i / 10)
                               .arg(blank)
                               .arg(i)
                               .arg(number));
        else if (i % 10 == 6)
            m.lines.append(QStringLiteral("Amount %1: %2.00 USD").arg(i / 25).arg(i));
        else if (i % 30 == 8)
            m.lines.append(QStringLiteral("Section %1").arg(i / 30));
        else
            m.lines.append(
                QStringLiteral("Some text of the notification, line %1, with a few words").arg(i));
    }
    m.rawLines = m.lines;
    return m;
}

} // namespace

void BenchRules::applyTemplate_data()
{
    QTest::addColumn<bool>("softSpaces");
    QTest::newRow("decoded lines") << false;
    QTest::newRow("lines holding =20") << true;
}

void BenchRules::applyTemplate()
{
    QFETCH(bool, softSpaces);
    const ResellerHooks hooks;
    const RuleList rules(templateLines());
    std::vector<LoadedMessage> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i)
        messages.push_back(message(i, softSpaces));

    qsizetype cells = 0;
    // The body must run once, because cells keeps adding up and a second pass would overshoot the
    // expected total. Copying the rule list is timed too.
    QBENCHMARK_ONCE
    {
        RuleList run = rules;
        for (LoadedMessage &m : messages)
            cells += FieldExtraction::extract(run, m, Reseller::None, hooks).size();
    }
    QCOMPARE(cells, qsizetype(kMessages) * 20);
}

QTEST_GUILESS_MAIN(BenchRules)
#include "bench_rules.moc"
