/*
 * Checks TextSearch::find and TextSearch::contains against one table of texts and needles. The
 * expected index is the first match counted in UTF-16 units, or -1, and contains must agree with
 * it for the same input.
 */
#include "parsing/TextSearch.h"

#include <QTest>

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheFirstOccurrence_data();
    void findsTheFirstOccurrence();
};

void TestTextSearch::findsTheFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qsizetype>("index");

    // Differs from QString::indexOf, which finds an empty string at 0.
    QTest::newRow("empty needle is never found")
        << QStringLiteral("abc") << QString() << qsizetype(-1);
    QTest::newRow("empty text") << QString() << QStringLiteral("a") << qsizetype(-1);
    QTest::newRow("needle longer than the text")
        << QStringLiteral("ab") << QStringLiteral("abc") << qsizetype(-1);
    QTest::newRow("whole text") << QStringLiteral("abc") << QStringLiteral("abc") << qsizetype(0);
    QTest::newRow("at the end") << QStringLiteral("xxabc") << QStringLiteral("abc") << qsizetype(2);
    QTest::newRow("first of two") << QStringLiteral("=20a=20") << QStringLiteral("=20")
                                  << qsizetype(0);
    // The attempt at 0 fails on its third character, yet the match at 1 overlaps it, so the search
    // may not skip the characters already compared.
    QTest::newRow("after false starts")
        << QStringLiteral("aaab") << QStringLiteral("aab") << qsizetype(1);
    // The "a" at index 2 leaves no room for the "b".
    QTest::newRow("first character only at the end")
        << QStringLiteral("xya") << QStringLiteral("ab") << qsizetype(-1);
    QTest::newRow("letter case counts")
        << QStringLiteral("Total") << QStringLiteral("total") << qsizetype(-1);
    QTest::newRow("blanks count") << QStringLiteral("Total  =") << QStringLiteral("l =")
                                  << qsizetype(-1);
    QTest::newRow("one character") << QStringLiteral("a?b") << QStringLiteral("?") << qsizetype(1);
    // Each emoji is a surrogate pair of two units: x is 0, the first emoji 1 and 2, y 3, so the
    // second begins at 4.
    QTest::newRow("outside the Basic Multilingual Plane")
        << QStringLiteral("x😀y😀z") << QStringLiteral("😀z") << qsizetype(4);
}

void TestTextSearch::findsTheFirstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(qsizetype, index);

    QCOMPARE(TextSearch::find(text, needle), index);
    QCOMPARE(TextSearch::contains(text, needle), index >= 0);
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
