#include "ReportStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTextStream>

// The pieces in which "show" writes long texts: the same characters as one write, and JSON
// strings escaped exactly as QJsonDocument escapes them.
class TestReportStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jsonStringAsQtWritesIt_data();
    void jsonStringAsQtWritesIt();
    void longTextInPieces_data();
    void longTextInPieces();
};

namespace {

QByteArray written(const std::function<void(QTextStream &)> &write)
{
    QByteArray bytes;
    QTextStream out(&bytes);
    write(out);
    out.flush();
    return bytes;
}

// What QJsonDocument writes for the text as a JSON string.
QByteArray qtJson(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString repeated(const QString &text, qsizetype times)
{
    return text.repeated(times);
}

} // namespace

void TestReportStream::jsonStringAsQtWritesIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("Order 1001: 2 x Tool");
    QTest::newRow("quotes and backslashes") << QStringLiteral("say \"hi\" \\ C:\\dir\\");
    QTest::newRow("named controls") << QStringLiteral("a\bb\fc\nd\re\tf");
    QTest::newRow("other controls") << QString::fromUtf16(u"\u0000\u0001\u001f\u007f end", 9);
    QTest::newRow("slash, non-ASCII, line separator")
        << QString::fromUtf16(u"a/b ü Заказ € \u2028 \U0001F600");
    QTest::newRow("long, an escape at a piece's edge") << repeated(QStringLiteral("x"), 65535) +
                                                              QStringLiteral("\"") +
                                                              repeated(QStringLiteral("y"), 70000);
    QTest::newRow("long, a surrogate pair across a piece's edge")
        << repeated(QStringLiteral("x"), 65535) + QString::fromUtf16(u"\U0001F600") +
               repeated(QStringLiteral("z"), 200000);
}

void TestReportStream::jsonStringAsQtWritesIt()
{
    QFETCH(QString, text);
    QCOMPARE(written([&](QTextStream &out) { ReportStream::writeJsonString(out, text); }),
             qtJson(text));
}

void TestReportStream::longTextInPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("Zahlung über 10 €");
    QTest::newRow("several pieces") << repeated(QStringLiteral("Заказ "), 50000);
    QTest::newRow("a surrogate pair across a piece's edge")
        << repeated(QStringLiteral("x"), 65535) + QString::fromUtf16(u"\U0001F600") +
               QStringLiteral("end");
}

void TestReportStream::longTextInPieces()
{
    QFETCH(QString, text);
    QCOMPARE(written([&](QTextStream &out) { ReportStream::write(out, text); }), text.toUtf8());
}

QTEST_GUILESS_MAIN(TestReportStream)
#include "tst_reportstream.moc"
