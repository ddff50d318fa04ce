/*
 * Checks the web and mail links that MakerLinks builds for a version, first as exact strings and
 * then as QUrl parses them. The site name and the mail address come from MakerLinks itself, so the
 * comparisons fix the shape of the link around them.
 */
#include "common/MakerLinks.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

class TestMakerLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void webPage_data();
    void webPage();
    void mailLink();
};

void TestMakerLinks::webPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    // Only this exact name selects the Russian page; a longer name, other letter case or an empty
    // name falls back to quorvix.htm.
    QTest::newRow("Russian") << "Russian"
                             << "quorvix_rus.htm";
    QTest::newRow("English") << "English"
                             << "quorvix.htm";
    QTest::newRow("a name that only starts with Russian") << "Russian2"
                                                          << "quorvix.htm";
    QTest::newRow("letter case counts") << "russian"
                                        << "quorvix.htm";
    QTest::newRow("no language") << ""
                                 << "quorvix.htm";
}

void TestMakerLinks::webPage()
{
    QFETCH(QString, language);
    QFETCH(QString, page);
    const QString link = MakerLinks::webPage(language, QStringLiteral("1.24.10.16"));
    QCOMPARE(link, QStringLiteral("https://") + MakerLinks::siteCaption() + QLatin1Char('/') +
                       page + QStringLiteral("?clickfrom=quorvix_1.24.10.16"));
    const QUrl url(link);
    QVERIFY(url.isValid());
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("clickfrom")),
             QStringLiteral("quorvix_1.24.10.16"));
}

void TestMakerLinks::mailLink()
{
    const QString link = MakerLinks::mailLink(QStringLiteral("1.24.10.16"));
    // The subject stands in the link with plain spaces and brackets, not percent-encoded; QUrl's
    // default tolerant parsing accepts that.
    QCOMPARE(link, QStringLiteral("mailto:") + MakerLinks::supportAddress() +
                       QStringLiteral("?subject=Feedback (Quorvix 1.24.10.16)"));
    const QUrl url(link);
    QVERIFY(url.isValid());
    QCOMPARE(url.path(), MakerLinks::supportAddress());
    // FullyDecoded leaves no percent-encoding in the value, so it can be compared with plain text.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Feedback (Quorvix 1.24.10.16)"));
    QVERIFY(MakerLinks::supportAddress().endsWith(QLatin1String("brantwell.example")));
}

QTEST_GUILESS_MAIN(TestMakerLinks)
#include "tst_makerlinks.moc"
