/*
 * Reads each message twice, through MimeReader::read and MimeReader::readWhole, and asks that both
 * give equal facts. Rows come from two sources: the fixture files found under a folder that the
 * environment names, and small messages built in code whose boundaries or header fields are
 * awkward. Qt Test runs the _data slot first and then the slot of the same name once per row, so a
 * row needs nothing but its bytes.
 */
#include "mail/MimeReader.h"
#include "MimeMessageBuilder.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

// The reader gives GMime only what it needs of a message (the first part of a top-level
// multipart, the header fields it reads); the facts must be those of GMime given every byte.
// Every Internet message fixture, and messages whose structure a shortened copy could mislead.
class TestMimeInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameFactsAsTheWholeMessage_data();
    void sameFactsAsTheWholeMessage();
};

namespace {

// The Received field is folded over two lines, so a reader that drops the field has to drop its
// continuation line with it.
QByteArray fixturesMessage(const QByteArray &contentType, const QByteArray &body)
{
    return MimeMessageBuilder()
        .header("Received", "from mx.shop.example\r\n\tby mx.example.test; 5 Mar 2024")
        .header("X-Mailer", "Shop 1.0")
        .header("To", "orders@example.test")
        .contentType(contentType)
        .body(body)
        .build();
}

} // namespace

void TestMimeInput::sameFactsAsTheWholeMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString folder = qEnvironmentVariable("QUORVIX_TEST_DATA") + QStringLiteral("/mail");
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QStringLiteral(".md")) || path.endsWith(QStringLiteral(".msg")))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(path.mid(folder.size() + 1))) << file.readAll();
        ++count;
    }
    // A missing folder yields no files and no error from QDirIterator, and the built rows alone
    // would pass; this check turns that into a failure.
    QVERIFY(count > 40);

    const QByteArray text = "Content-Type: text/plain; charset=utf-8\r\n\r\nOrder No.: 7\r\n";
    const QByteArray pdf = "Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64"
                           "\r\n\r\nJVBERi0xLjQK\r\n";
    QTest::newRow("text and attachment") << fixturesMessage(
        "multipart/mixed; boundary=\"b\"", "--b\r\n" + text + "--b\r\n" + pdf + "--b--\r\n");
    QTest::newRow("alternative first, LF line ends")
        << QByteArray(fixturesMessage("multipart/mixed; boundary=o",
                                      "--o\nContent-Type: multipart/alternative; boundary=i\n\n"
                                      "--i\nContent-Type: text/plain\n\nTotal: 5\n--i\n"
                                      "Content-Type: text/html\n\n<p>Total: 5</p>\n--i--\n"
                                      "--o\n" +
                                          pdf + "--o--\n")
                          .replace("\r\n", "\n"));
    // The first part is a multipart of the same boundary: its first line that ends the outer
    // part for the cut starts the inner text for GMime.
    QTest::newRow("first part of the same boundary")
        << fixturesMessage("multipart/mixed; boundary=s",
                           "--s\r\nContent-Type: multipart/alternative; boundary=s\r\n\r\n"
                           "--s\r\n" +
                               text + "--s\r\n" + pdf + "--s--\r\n");
    // "--bx" starts with the bytes of the delimiter "--b" but goes on, while "--b " adds just a
    // blank, which MIME allows. A cut that compared the prefix alone would lose "still text".
    QTest::newRow("a delimiter with trailing text is no delimiter") << fixturesMessage(
        "multipart/mixed; boundary=b", "--b\r\n" + text + "--bx\r\nstill text\r\n--b \r\n" + pdf);
    QTest::newRow("closing delimiter first")
        << fixturesMessage("multipart/mixed; boundary=b", "--b--\r\n--b\r\n" + text);
    QTest::newRow("no second delimiter")
        << fixturesMessage("multipart/mixed; boundary=b", "--b\r\n" + text);
    QTest::newRow("two content types") << MimeMessageBuilder()
                                              .header("Content-Type", "multipart/mixed; boundary=b")
                                              .header("content-type", "text/plain")
                                              .body("--b\r\n" + text + "--b\r\n" + pdf)
                                              .build();
    // No field is left for a shortened copy here, yet the blank line must still part the headers
    // from a body line that has a colon itself.
    QTest::newRow("only unread fields")
        << QByteArray("Received: from a\r\nX-Spam: no\r\n\r\nOrder No.: 7\r\n");
    QTest::newRow("a line that is no field")
        << QByteArray("Received: from a\r\nno field here\r\nFrom: a@b.example\r\n\r\nbody\r\n");
    // The value starts with a line break, so the ID stands on the continuation line, with blanks
    // on both sides.
    QTest::newRow("folded Message-ID")
        << MimeMessageBuilder().header("Message-ID", "\r\n  <folded@shop.example> ").build();
    QTest::newRow("two Message-IDs")
        << QByteArray("Message-ID: <first@a.example>\r\nMessage-id: <second@a.example>\r\n"
                      "From: a@a.example\r\n\r\nbody\r\n");
    QTest::newRow("empty Message-ID") << MimeMessageBuilder().header("Message-ID", "").build();
    QTest::newRow("folded content type")
        << fixturesMessage("multipart/mixed;\r\n\tboundary=\"folded b\"",
                           "--folded b\r\n" + text + "--folded b\r\n" + pdf);
}

// readWhole serves as the reference, so a row states no expected facts; those are spelled out in
// tst_mimereader.cpp.
void TestMimeInput::sameFactsAsTheWholeMessage()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(MimeReader::read(bytes), MimeReader::readWhole(bytes));
}

QTEST_GUILESS_MAIN(TestMimeInput)
#include "tst_mimeinput.moc"
