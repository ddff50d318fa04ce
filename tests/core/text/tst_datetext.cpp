/*
 * Compares two date formatters with fixed texts and with Qt's own formatting of the same value.
 * Each row holds a date with a time and the two texts expected for it; one formatter gets only the
 * date part, the other the whole value. The rows cover padding, both ends of the four-digit years
 * and years beyond them.
 */
#include "text/DateText.h"

#include <QTest>

class TestDateText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsQtFormatting_data();
    void readsAsQtFormatting();
};

void TestDateText::readsAsQtFormatting_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dayAndTime");

    QTest::newRow("an ordinary date")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)) << QStringLiteral("2024-03-05")
        << QStringLiteral("2024-03-05 09:07:03");
    QTest::newRow("the last second of a year")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << QStringLiteral("2024-12-31")
        << QStringLiteral("2024-12-31 23:59:59");
    QTest::newRow("the zero date")
        << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << QStringLiteral("1899-12-30")
        << QStringLiteral("1899-12-30 00:00:00");
    // The fraction is cut, not rounded: 3.999 seconds read as 03.
    QTest::newRow("milliseconds are not shown")
        << QDateTime(QDate(2001, 1, 1), QTime(1, 2, 3, 999)) << QStringLiteral("2001-01-01")
        << QStringLiteral("2001-01-01 01:02:03");
    QTest::newRow("a three-digit year is padded")
        << QDateTime(QDate(987, 6, 15), QTime(12, 0)) << QStringLiteral("0987-06-15")
        << QStringLiteral("0987-06-15 12:00:00");
    // QDate has no year 0, so year 1 is the lowest that four digits can show without a sign.
    QTest::newRow("the first year")
        << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << QStringLiteral("0001-01-01")
        << QStringLiteral("0001-01-01 00:00:00");
    QTest::newRow("the last four-digit year")
        << QDateTime(QDate(9999, 12, 31), QTime(8, 30)) << QStringLiteral("9999-12-31")
        << QStringLiteral("9999-12-31 08:30:00");
    // Outside four digits the text is Qt's own, whatever it is.
    const QDateTime fiveDigits(QDate(10000, 1, 2), QTime(3, 4, 5));
    QTest::newRow("a five-digit year") << fiveDigits << fiveDigits.toString(u"yyyy-MM-dd")
                                       << fiveDigits.toString(u"yyyy-MM-dd hh:mm:ss");
    // QDate accepts negative years, so this is a valid date.
    const QDateTime beforeOurEra(QDate(-44, 3, 15), QTime(11, 0));
    QTest::newRow("a year before the first") << beforeOurEra << beforeOurEra.toString(u"yyyy-MM-dd")
                                             << beforeOurEra.toString(u"yyyy-MM-dd hh:mm:ss");
}

void TestDateText::readsAsQtFormatting()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, day);
    QFETCH(QString, dayAndTime);

    QCOMPARE(DateText::day(dateTime.date()), day);
    QCOMPARE(DateText::dayAndTime(dateTime), dayAndTime);
    // For the rows with fixed texts, this also proves that those texts are what Qt writes; for the
    // last two rows it repeats the comparison above.
    QCOMPARE(DateText::day(dateTime.date()), dateTime.date().toString(u"yyyy-MM-dd"));
    QCOMPARE(DateText::dayAndTime(dateTime), dateTime.toString(u"yyyy-MM-dd hh:mm:ss"));
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
