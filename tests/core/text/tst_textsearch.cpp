/*
 * Checks a substring search, first with chosen cases and then against QString::indexOf on many
 * short texts. Both the index and the plain yes or no answer are compared in the chosen cases.
 * Positions count UTF-16 units, and -1 means not found.
 */
#include "text/TextSearch.h"

#include <QTest>

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheFirstOccurrence_data();
    void findsTheFirstOccurrence();
    void agreesWithQtOnShortAlphabets();
};

void TestTextSearch::findsTheFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qsizetype>("index");

    // QString::indexOf would return 0 here, so callers cannot swap the two searches when the
    // needle may be empty.
    QTest::newRow("empty needle is never found")
        << QStringLiteral("abc") << QString() << qsizetype(-1);
    QTest::newRow("empty text") << QString() << QStringLiteral("a") << qsizetype(-1);
    QTest::newRow("needle longer than the text")
        << QStringLiteral("ab") << QStringLiteral("abc") << qsizetype(-1);
    QTest::newRow("whole text") << QStringLiteral("abc") << QStringLiteral("abc") << qsizetype(0);
    QTest::newRow("at the end") << QStringLiteral("xxabc") << QStringLiteral("abc") << qsizetype(2);
    QTest::newRow("first of two") << QStringLiteral("=20a=20") << QStringLiteral("=20")
                                  << qsizetype(0);
    // At 0 the third character differs. The search must go on at 1, not behind the characters
    // already compared.
    QTest::newRow("after false starts")
        << QStringLiteral("aaab") << QStringLiteral("aab") << qsizetype(1);
    // The only "a" is the last character, so no room is left for the needle's second one.
    QTest::newRow("first character only at the end")
        << QStringLiteral("xya") << QStringLiteral("ab") << qsizetype(-1);
    QTest::newRow("letter case counts")
        << QStringLiteral("Total") << QStringLiteral("total") << qsizetype(-1);
    QTest::newRow("blanks count") << QStringLiteral("Total  =") << QStringLiteral("l =")
                                  << qsizetype(-1);
    QTest::newRow("one character") << QStringLiteral("a?b") << QStringLiteral("?") << qsizetype(1);
    // Each emoji takes two units: x is at 0, the first emoji at 1, y at 3 and the second emoji at
    // 4.
    QTest::newRow("outside the Basic Multilingual Plane")
        << QStringLiteral("x😀y😀z") << QStringLiteral("😀z") << qsizetype(4);
    // The "y" at 2 is followed by "m", so the search must pass it and find the one at 35.
    QTest::newRow("two characters in a long line")
        << QStringLiteral("Payment method: credit card, Country: Germany") << QStringLiteral("y:")
        << qsizetype(35);
    // At 14 the text reads "Total ==", which agrees for seven characters and differs in the
    // eighth.
    QTest::newRow("first and last match, the middle does not")
        << QStringLiteral("Total amount  Total == Total = 5") << QStringLiteral("Total = ")
        << qsizetype(23);
    // The match covers places 7 to 10, on both sides of the border at 8.
    QTest::newRow("across the first eight places")
        << QStringLiteral("abcdefgHIJKlmnop") << QStringLiteral("HIJK") << qsizetype(7);
    // Twenty characters are two blocks of eight and four left over, and the match fills those
    // four.
    QTest::newRow("in the places after the last block")
        << QStringLiteral("0123456789abcdefghij") << QStringLiteral("ghij") << qsizetype(16);
    QTest::newRow("needle as long as the text")
        << QStringLiteral("Программа: Quorvix") << QStringLiteral("Программа: Quorvix")
        << qsizetype(0);
    QTest::newRow("Cyrillic needle in a long line")
        << QStringLiteral("<p><b>Программа:</b> Disk Cleaner 5 3.1, лицензия - 2 шт.</p>")
        << QStringLiteral("лицензия") << qsizetype(41);
    QTest::newRow("not in a long line")
        << QStringLiteral("Thank you for your order! We will ship it soon.")
        << QStringLiteral("Order ID: ") << qsizetype(-1);
}

void TestTextSearch::findsTheFirstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(qsizetype, index);

    QCOMPARE(TextSearch::find(text, needle), index);
    QCOMPARE(TextSearch::contains(text, needle), index >= 0);
}

// Every needle of up to five characters over a two-letter alphabet, in texts of up to forty
// characters, against Qt's own search: every place in and after the blocks of eight is met.
void TestTextSearch::agreesWithQtOnShortAlphabets()
{
    // Bit i modulo 12 chooses character i, so bits 1 with length 3 give "baa". Longer words repeat
    // after twelve characters, which keeps the shift within an int.
    const auto word = [](int bits, int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += (bits >> (i % 12)) & 1 ? QLatin1Char('b') : QLatin1Char('a');
        return text;
    };
    for (int length = 0; length <= 40; ++length) {
        for (int bits = 0; bits < 64; ++bits) {
            // Mixing in the length varies the texts between lengths. The largest value, 63 * 37 +
            // 40 = 2371, fits into the twelve bits used.
            const QString text = word(bits * 37 + length, length);
            // Starts at 1 because the two searches disagree on an empty needle. Each text meets 2
            // + 4 + 8 + 16 + 32 = 62 needles.
            for (int needleLength = 1; needleLength <= 5; ++needleLength) {
                for (int needleBits = 0; needleBits < (1 << needleLength); ++needleBits) {
                    const QString needle = word(needleBits, needleLength);
                    QCOMPARE(TextSearch::find(text, needle), text.indexOf(needle));
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
