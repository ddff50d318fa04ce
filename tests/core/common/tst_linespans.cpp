#include "common/LineSpans.h"
#include "common/TextCodec.h"

#include <QTest>

// Line splitting of text and of 8-bit bytes, which must agree: short texts for the rules, and
// long ones whose breaks fall at every place of the blocks the search reads at once.
class TestLineSpans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsText_data();
    void splitsText();
    void breaksAtEveryPlaceOfABlock();
    void largeTextSplitsInPlace_data();
    void largeTextSplitsInPlace();
};

namespace {

QStringList linesOfBytes(QByteArrayView bytes)
{
    QStringList lines;
    LineSpans::forEach(bytes, [&](qsizetype start, qsizetype length) {
        lines.append(QString::fromLatin1(bytes.sliced(start, length)));
    });
    return lines;
}

// What the rules say, written out one character at a time.
QStringList linesByHand(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            line += text[i];
            continue;
        }
        lines.append(line);
        line.clear();
        // The LF of a CR LF is skipped, so the pair ends one line. In LF CR nothing is skipped,
        // and the CR ends a second, empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    // A break ends a line and does not start one: "a\n" gives one line, and only text after the
    // last break adds another.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

void TestLineSpans::splitsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line without a break") << QStringLiteral("abc") << QStringList{"abc"};
    QTest::newRow("a break at the end adds no line")
        << QStringLiteral("abc\r\n") << QStringList{"abc"};
    QTest::newRow("CR LF, lone CR, lone LF")
        << QStringLiteral("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << QStringLiteral("\r\n\r\na") << QStringList{"", "", "a"};
    QTest::newRow("a lone break") << QStringLiteral("\n") << QStringList{""};
    QTest::newRow("CR at the very end") << QStringLiteral("a\r") << QStringList{"a"};
    QTest::newRow("long lines")
        << QStringLiteral("Order ID: 1234567890 for the customer\r\nTotal = 25.00 EUR, paid\r\n")
        << QStringList{"Order ID: 1234567890 for the customer", "Total = 25.00 EUR, paid"};
}

void TestLineSpans::splitsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    QCOMPARE(TextCodec::splitLines(text), lines);
    QCOMPARE(TextCodec::splitLines(QString(text.constData(), text.size())), lines);
    QCOMPARE(linesOfBytes(text.toLatin1()), lines);
    QCOMPARE(LineSpans::count(QStringView(text)), lines.size());
}

void TestLineSpans::breaksAtEveryPlaceOfABlock()
{
    // The last entry is a lone CR followed by CR LF, so it makes two breaks, not three.
    const QStringList breaks{"\n", "\r", "\r\n", "\n\n", "\r\r\n"};
    for (int length = 0; length < 40; ++length) {
        for (const QString &lineBreak : breaks) {
            QString text;
            // Line lengths cycle through length, length + 1 and length + 2 (5, 6, 7, 5 and so on),
            // which shifts the breaks along the text. The break alone makes the text grow, so the
            // loop ends even at length 0.
            for (int line = 0; text.size() < 100; ++line)
                text += QString(length + line % 3, QLatin1Char('a' + line % 26)) + lineBreak;
            // Each text is tried ending on a break and ending in an unfinished line.
            for (const QString &tail : {QString(), QStringLiteral("tail")}) {
                const QString whole = text + tail;
                QCOMPARE(TextCodec::splitLines(whole), linesByHand(whole));
                QCOMPARE(linesOfBytes(whole.toLatin1()), linesByHand(whole));
            }
        }
    }
}

// Texts above the size from which a text given up to the split shrinks as its lines are made:
// the same lines as the split of a view. `unit` repeated `times`, then `tail`.
void TestLineSpans::largeTextSplitsInPlace_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("shared"); // another copy of the text is held meanwhile

    const int large = (1 << 24) + 5;
    QTest::newRow("one line and its break") << "x" << large << "\r\n" << false;
    QTest::newRow("one line, shared") << "x" << large << "\n" << true;
    QTest::newRow("many lines") << "Order ID: 1234\r\n" << large / 16 << "end" << false;
    QTest::newRow("empty lines, lone CRs and LFs") << "ab\r\r\n\n" << large / 5 << "" << false;
    QTest::newRow("a long line after short ones")
        << "ab\n"
        << 1000 << QString(large, QLatin1Char('y')) << false;
}

void TestLineSpans::largeTextSplitsInPlace()
{
    QFETCH(QString, unit);
    QFETCH(int, times);
    QFETCH(QString, tail);
    QFETCH(bool, shared);
    const QString text = unit.repeated(times) + tail;
    const QStringList expected = TextCodec::splitLines(QStringView(text));
    QString given = shared ? text : QString(text.constData(), text.size());
    QCOMPARE(TextCodec::splitLines(std::move(given)), expected);
}

QTEST_GUILESS_MAIN(TestLineSpans)
#include "tst_linespans.moc"
