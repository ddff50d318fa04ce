/*
 * Turns fixed moments into local time with `LocalTime::fromSecondsSinceEpoch` and expects the same
 * date, time and offset as Qt's own conversion gives.
 */
#include "mail/LocalTime.h"

#include <QTest>

// The tests run with TZ=Europe/Berlin: winter and summer time, and the hours around the changes.
class TestLocalTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsQtLocalTime_data();
    void readsAsQtLocalTime();
};

void TestLocalTime::readsAsQtLocalTime_data()
{
    QTest::addColumn<qint64>("seconds");
    // Rows are written in UTC because a local time is ambiguous in the hour that autumn repeats.
    const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
            .toSecsSinceEpoch();
    };
    QTest::newRow("winter") << utc(2024, 3, 5, 14, 30, 0);
    // This is 01:59:59+01:00; one second later the clock shows 03:00:00+02:00.
    QTest::newRow("last second before summer time") << utc(2024, 3, 31, 0, 59, 59);
    QTest::newRow("first second of summer time") << utc(2024, 3, 31, 1, 0, 0);
    QTest::newRow("summer") << utc(2000, 5, 19, 13, 55, 48);
    // This is 02:59:59+02:00, followed by 02:00:00+01:00, so the offset alone separates the two
    // passes through that hour.
    QTest::newRow("last second of summer time") << utc(2024, 10, 27, 0, 59, 59);
    QTest::newRow("first second of winter time again") << utc(2024, 10, 27, 1, 0, 0);
    QTest::newRow("the epoch") << qint64(0);
    QTest::newRow("before the epoch") << utc(1965, 7, 1, 12, 0, 0);
}

void TestLocalTime::readsAsQtLocalTime()
{
    QFETCH(qint64, seconds);
    const QDateTime local = LocalTime::fromSecondsSinceEpoch(seconds);
    const QDateTime qtLocal = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    QCOMPARE(local, qtLocal);
    // QDateTime compares moments, so equal values could still show different clock times; hence
    // the separate checks.
    QCOMPARE(local.date(), qtLocal.date());
    QCOMPARE(local.time(), qtLocal.time());
    QCOMPARE(local.offsetFromUtc(), qtLocal.offsetFromUtc());
    QCOMPARE(local.toSecsSinceEpoch(), seconds);
}

QTEST_GUILESS_MAIN(TestLocalTime)
#include "tst_localtime.moc"
