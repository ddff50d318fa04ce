/*
 * Checks text slices and the helpers for walking lines, stripping a tag and collapsing blanks. The
 * slice and stripper tests do the same work on a plain QString and demand equal results after each
 * operation, using random input from fixed seeds. The other tests use small cases written out by
 * hand.
 */
#include "text/BlankCollapse.h"
#include "text/LineCursor.h"
#include "text/PatternStripper.h"
#include "text/TextSlice.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Random text made of the given pieces; a fixed seed keeps every run the same.
QString randomText(QRandomGenerator &random, const QStringList &pieces, int maxPieces)
{
    QString text;
    // The upper limit of bounded() is exclusive, so the + 1 lets maxPieces itself occur; 0 gives
    // an empty text.
    const int count = random.bounded(maxPieces + 1);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}
} // namespace

class TestTextSlice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchesAsTheTextWould_data();
    void searchesAsTheTextWould();
    void cuttingIsClamped();
    void replacedLeavesOtherTextAlone();
    void cursorWalksLikeAnIndex();
    void stripperRemovesAsRepeatedRemoval();
    void collapseBlanks_data();
    void collapseBlanks();
};

void TestTextSlice::searchesAsTheTextWould_data()
{
    QTest::addColumn<int>("textLength");
    QTest::newRow("short text, searched directly") << 300;
    QTest::newRow("long text, searched through its occurrences") << 20000;
}

void TestTextSlice::searchesAsTheTextWould()
{
    QFETCH(int, textLength);
    QRandomGenerator random(7);
    const QStringList pieces{u"a"_s, u"b"_s, u" "_s, u"ab"_s, u"Ж"_s};
    QString text;
    while (text.size() < textLength)
        text += pieces[random.bounded(int(pieces.size()))];
    const TextSlice whole(text);
    // No piece contains the letters of "none", so this pattern covers a search that fails.
    const QStringList patterns{u"a"_s, u"ab"_s, u"b a"_s, u"  "_s, u"Жa"_s, u"aaa b"_s, u"none"_s};
    for (int i = 0; i < 400; ++i) {
        // The start lies inside the text, and the length runs from 0 to all that is left, so empty
        // slices occur too.
        const qsizetype begin = random.bounded(int(text.size()));
        const qsizetype length = random.bounded(int(text.size() - begin) + 1);
        const QString head = randomText(random, pieces, 4);
        // The slice joins two separate texts, yet must act as one string, even for a match that
        // begins in the head and ends in the cut part.
        const TextSlice slice = TextSlice::prefixed(head, whole.mid(begin, length));
        const QString expected = head + text.sliced(begin, length);
        QCOMPARE(slice.toString(), expected);
        // The cut may equal the size, which leaves an empty rest.
        const qsizetype cut = random.bounded(int(expected.size()) + 1);
        QCOMPARE(slice.mid(cut, 7).toString(), expected.mid(cut, 7));
        for (const QString &pattern : patterns) {
            QCOMPARE(slice.indexOf(pattern), expected.indexOf(pattern));
            QCOMPARE(slice.containsOnce(pattern), expected.contains(pattern));
            QCOMPARE(slice.mid(cut).indexOf(pattern), expected.mid(cut).indexOf(pattern));
        }
    }
}

void TestTextSlice::cuttingIsClamped()
{
    const TextSlice slice(u"Программа: X"_s);
    QCOMPARE(slice.left(5).toString(), u"Прогр"_s);
    // The text has 12 characters: lengths beyond the end are shortened, and a start beyond it
    // gives an empty slice.
    QCOMPARE(slice.left(50).toString(), u"Программа: X"_s);
    QCOMPARE(slice.mid(11).toString(), u"X"_s);
    QCOMPARE(slice.mid(40).toString(), QString());
    // The second cut counts from the start of the first: "гр" without its first character is "р".
    QCOMPARE(slice.mid(3, 2).mid(1).toString(), u"р"_s);
    QCOMPARE(TextSlice().indexOf(u"a"_s), -1);
    // An empty pattern is not found, unlike in QString::indexOf.
    QCOMPARE(slice.indexOf(QString()), -1);
}

void TestTextSlice::replacedLeavesOtherTextAlone()
{
    const TextSlice text(u"a<br/>b<br/>"_s);
    QCOMPARE(text.mid(1).replaced(u"<br/>"_s, u","_s).toString(), u",b,"_s);
    // The pattern is absent, so the text comes back unchanged; it also shows that the call before
    // did not alter the original.
    QCOMPARE(text.replaced(u"<br>"_s, u","_s).toString(), u"a<br/>b<br/>"_s);
}

void TestTextSlice::cursorWalksLikeAnIndex()
{
    // The cursor starts before the first line, so advance() has to come before current().
    LineCursor cursor({u"a"_s, u"b"_s, u"c"_s});
    QVERIFY(cursor.advance());
    QCOMPARE(cursor.current().toString(), u"a"_s);
    // Each insertion goes directly behind the current line, so the later x stands before y: a, x,
    // y, b, c.
    cursor.insertAfter(TextSlice(u"y"_s));
    cursor.insertAfter(TextSlice(u"x"_s));
    QCOMPARE(cursor.next().toString(), u"x"_s);
    QVERIFY(cursor.advance());
    QCOMPARE(cursor.current().toString(), u"x"_s);
    QVERIFY(cursor.advance());
    // The current line is y; the line behind it, b, is removed and returned.
    QCOMPARE(cursor.takeNext().toString(), u"b"_s);
    // current() gives access to the line itself, so the assignment changes what takeLines()
    // returns.
    cursor.current() = TextSlice(u"Y"_s);
    QVERIFY(cursor.advance());
    QCOMPARE(cursor.current().toString(), u"c"_s);
    QVERIFY(!cursor.hasNext());
    QVERIFY(!cursor.advance());
    QCOMPARE(cursor.takeLines(), (QStringList{u"a"_s, u"x"_s, u"Y"_s, u"c"_s}));
}

void TestTextSlice::stripperRemovesAsRepeatedRemoval()
{
    const QString tag = u"<br />"_s;
    const QStringList pieces{u"<"_s, u"b"_s,   u"r"_s,   u" "_s, u"/"_s,
                             u">"_s, u"<br"_s, u" />"_s, tag,    u"x"_s};
    QRandomGenerator random(11);
    for (int run = 0; run < 3000; ++run) {
        PatternStripper stripper(tag);
        QString expected;
        const int steps = 1 + random.bounded(8);
        for (int step = 0; step < steps; ++step) {
            // The first step always appends, so there is text to strip.
            if (step > 0 && random.bounded(2) == 0) {
                stripper.strip();
                // One pass can leave a new tag behind: "<b<br />r />" becomes "<br />", which
                // stays until the next strip.
                expected.remove(tag);
            } else {
                QString piece = randomText(random, pieces, 12);
                stripper.appendStripped(piece);
                // Only tags within the piece are removed. One that forms across the seam, "<br"
                // followed by " />", stays until strip().
                expected += piece.remove(tag);
            }
            QCOMPARE(stripper.text(), expected);
        }
    }
}

void TestTextSlice::collapseBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed");
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("single blanks stay") << u"a b c"_s << u"a b c"_s << false;
    QTest::newRow("pair") << u"Total  = 5"_s << u"Total = 5"_s << true;
    // Runs at both ends shrink to one blank; they are not trimmed away.
    QTest::newRow("long runs everywhere") << u"   a     b  "_s << u" a b "_s << true;
    QTest::newRow("tabs are not blanks") << u"a\t\tb \t c"_s << u"a\t\tb \t c"_s << false;
}

void TestTextSlice::collapseBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, changed);
    // The text is changed in place, and the result tells whether anything changed.
    QCOMPARE(BlankCollapse::apply(text), changed);
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(TestTextSlice)
#include "tst_textslice.moc"
