/*
 * Checks MimeReader::read against written-out results for the date, the sender, the subject and
 * the body text. The first three tests put one header value per row into a message with otherwise
 * default fields and look at one member of the LoadedMessage; the body test gets whole messages,
 * built by two local lambdas or by the builder itself. The helpers part and multipart assemble raw
 * MIME text with the fixed boundary b, which the lambda mixed declares in the header, so the two
 * have to change together. Expected times hold for the Berlin time zone.
 */
#include "mail/MimeReader.h"
#include "MimeMessageBuilder.h"

#include <QTest>

// The facts GMime gives for variants of one order notification, each built from the defaults
// of MimeMessageBuilder with the override the row is about. The tests run with
// TZ=Europe/Berlin.
class TestMimeReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void date_data();
    void date();
    void sender_data();
    void sender();
    void subject_data();
    void subject();
    void bodyLines_data();
    void bodyLines();
};

namespace {

// A local QDateTime is written by Qt::ISODate without its offset, so the value is first moved to a
// fixed offset. That makes the row compare the clock time and the offset together, such as
// 15:30:00+01:00. The zero date becomes an empty string.
QString localIso(const QDateTime &local)
{
    if (local == LoadedMessage::zeroDate())
        return {};
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray part(const QByteArray &headers, const QByteArray &body)
{
    return headers + "\r\n\r\n" + body;
}

// Text ahead of the first delimiter belongs to no part, so "preamble" must not show up in the
// expected lines. Each part gets a CR LF that MIME counts to the next delimiter. An empty list
// leaves just the preamble and the closing --b--.
QByteArray multipart(const QList<QByteArray> &parts)
{
    QByteArray body = "preamble\r\n";
    for (const QByteArray &p : parts)
        body += "--b\r\n" + p + "\r\n";
    return body + "--b--\r\n";
}

} // namespace

void TestMimeReader::date_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("local"); // empty: the zero date

    QTest::newRow("UTC in winter")
        << QByteArray("Tue, 05 Mar 2024 14:30:00 +0000") << "2024-03-05T15:30:00+01:00";
    QTest::newRow("last second before summer time")
        << QByteArray("Sun, 31 Mar 2024 00:59:59 +0000") << "2024-03-31T01:59:59+01:00";
    // Berlin's clocks jump from 02:00 to 03:00 at 01:00 UTC that day, so one second after
    // 01:59:59+01:00 comes 03:00:00+02:00.
    QTest::newRow("first second of summer time")
        << QByteArray("Sun, 31 Mar 2024 01:00:00 +0000") << "2024-03-31T03:00:00+02:00";
    // 14:30 less 5:30 is 09:00 UTC, which is 10:00 in Berlin in winter.
    QTest::newRow("half-hour zone, no weekday, no seconds")
        << QByteArray("5 Mar 2024 14:30 +0530") << "2024-03-05T10:00:00+01:00";
    QTest::newRow("GMT") << QByteArray("Tue, 05 Mar 2024 14:30:00 GMT")
                         << "2024-03-05T15:30:00+01:00";
    // EST is five hours behind UTC: 14:30 becomes 19:30 UTC and 20:30 in Berlin.
    QTest::newRow("obsolete zone name EST")
        << QByteArray("Tue, 05 Mar 2024 14:30:00 EST") << "2024-03-05T20:30:00+01:00";
    QTest::newRow("comment after the zone")
        << QByteArray("Fri, 19 May 2000 09:55:48 -0400 (EDT)") << "2000-05-19T15:55:48+02:00";
    // Read as Berlin time it would stay 14:30; the expected 15:30 shows the UTC reading.
    QTest::newRow("no zone: taken as UTC")
        << QByteArray("Tue, 05 Mar 2024 14:30:00") << "2024-03-05T15:30:00+01:00";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("not a date") << QByteArray("sometime next week") << "";
}

void TestMimeReader::date()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, local);
    const LoadedMessage message =
        MimeReader::read(MimeMessageBuilder().header("Date", header).build());
    QCOMPARE(localIso(message.date), local);
}

void TestMimeReader::sender_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("address");

    QTest::newRow("name and address")
        << QByteArray("Jane Doe <jane@example.test>") << "jane@example.test";
    QTest::newRow("address only") << QByteArray("jane@example.test") << "jane@example.test";
    QTest::newRow("old style comment")
        << QByteArray("jane@example.test (Jane Doe)") << "jane@example.test";
    // The quoted comma must not end the first mailbox, and the second mailbox is left out of the
    // result.
    QTest::newRow("quoted name with a comma, two mailboxes")
        << QByteArray("\"Doe, Jane\" <jane@example.test>, john@example.test")
        << "jane@example.test";
    QTest::newRow("encoded name") << QByteArray("=?utf-8?Q?J=C3=B6rg?= <joerg@example.test>")
                                  << "joerg@example.test";
    QTest::newRow("group: first member")
        << QByteArray("Sales: ann@example.test, bob@example.test;") << "ann@example.test";
    // A group without members gives no address, so the search goes on to the mailbox behind it.
    QTest::newRow("empty group, then a mailbox")
        << QByteArray("undisclosed-recipients:;, jane@example.test") << "jane@example.test";
    QTest::newRow("empty group only") << QByteArray("undisclosed-recipients:;") << "";
    QTest::newRow("no domain") << QByteArray("root") << "root";
    QTest::newRow("letter case kept") << QByteArray("Orders@Shop.Example") << "Orders@Shop.Example";
}

void TestMimeReader::sender()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, address);
    QCOMPARE(MimeReader::read(MimeMessageBuilder().header("From", header).build()).from, address);
}

void TestMimeReader::subject_data()
{
    QTest::addColumn<QByteArray>("header"); // empty: no Subject header
    QTest::addColumn<QString>("subject");

    QTest::newRow("plain") << QByteArray("[NEW] Order 1001") << "[NEW] Order 1001";
    QTest::newRow("missing") << QByteArray() << "";
    QTest::newRow("B-encoded windows-1251") << QByteArray("=?windows-1251?B?x+Dq4Oc=?=") << "Заказ";
    // In Q encoding an underscore stands for a blank, and =E9 and =E8 are single bytes of the
    // named charset.
    QTest::newRow("Q-encoded with underscores")
        << QByteArray("=?iso-8859-1?Q?Caf=E9_cr=E8me?=") << "Café crème";
    QTest::newRow("blank between encoded words dropped")
        << QByteArray("=?utf-8?Q?Or?= =?utf-8?Q?der?=") << "Order";
    // Unfolding takes out the line break and keeps the blank after it.
    QTest::newRow("folded line") << QByteArray("Order 1001\r\n for Jane") << "Order 1001 for Jane";
    // \xC7 opens a two-byte UTF-8 sequence, but \xE0 cannot continue it, so the bytes fail as
    // UTF-8 and each is mapped by windows-1252 instead.
    QTest::newRow("raw windows-1251 bytes: not UTF-8, read as windows-1252")
        << QByteArray("\xC7\xE0\xEA\xE0\xE7") << "Çàêàç";
    QTest::newRow("unknown charset in an encoded word")
        << QByteArray("=?x-unknown?Q?Order?=") << "Order";
}

void TestMimeReader::subject()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, subject);
    MimeMessageBuilder message;
    // The test is for a null array, not an empty one: QByteArray() leaves the field out, whereas
    // QByteArray("") would put in a Subject field with an empty value.
    if (header.isNull())
        message.without("Subject");
    else
        message.header("Subject", header);
    QCOMPARE(MimeReader::read(message.build()).subject, subject);
}

void TestMimeReader::bodyLines_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("stillEncoded");

    const QByteArray text = part("Content-Type: text/plain; charset=utf-8", "text part");
    const auto single = [](const QByteArray &type, const QByteArray &cte, const QByteArray &body) {
        return MimeMessageBuilder().contentType(type).transferEncoding(cte).body(body).build();
    };
    // Drops the transfer encoding from the outer header, so that each part states its own or none.
    const auto mixed = [](const QList<QByteArray> &parts) {
        return MimeMessageBuilder()
            .contentType("multipart/mixed; boundary=b")
            .without("Content-Transfer-Encoding")
            .body(multipart(parts))
            .build();
    };
    QTest::newRow("headers are not lines")
        << MimeMessageBuilder().build() << QStringList{"Order: 1001", "Total: 25.00 EUR"} << false;
    QTest::newRow("base64 UTF-8") << single("text/plain; charset=utf-8", "base64", "R3LDvMOfZQ==")
                                  << QStringList{"Grüße"} << false;
    // =3D and =3d both give an equals sign, = at a line end joins "25" and ".00", and =20 keeps a
    // blank at the end of the line.
    QTest::newRow("quoted-printable: escapes, soft breaks, lower-case hex")
        << single("text/plain; charset=utf-8", "quoted-printable",
                  "Total =3D 25=\r\n.00 EUR=20\r\nline=3d two=\r\n")
        << QStringList{"Total = 25.00 EUR ", "line= two"} << false;
    QTest::newRow("quoted-printable: a broken escape stays, a soft break at the end goes")
        << single("text/plain; charset=utf-8", "quoted-printable",
                  "broken =G1 escape and =\r\nend=")
        << QStringList{"broken =G1 escape and end"} << false;
    QTest::newRow("quoted-printable: an escape cut short at the end is dropped")
        << single("text/plain; charset=utf-8", "quoted-printable", "trailing =4")
        << QStringList{"trailing "} << false;
    // 12000 encoded bytes without a line break turn into 8000 characters, so decoding in pieces
    // has to carry over an escape that a piece cuts.
    QTest::newRow("quoted-printable: escapes all along a long line")
        << single("text/plain; charset=utf-8", "quoted-printable",
                  QByteArray("abc=3D").repeated(2000))
        << QStringList{QStringLiteral("abc=").repeated(2000)} << false;
    QTest::newRow("base64 over several lines")
        << single("text/plain; charset=utf-8", "base64", "R3Jv\r\nw59l\r\n") << QStringList{"Große"}
        << false;
    // R3LDvMOf gives Grüß; the last two characters, ZQ, would hold the e but are no full group of
    // four, so they yield nothing.
    QTest::newRow("base64 without padding")
        << single("text/plain; charset=utf-8", "base64", "R3LDvMOfZQ") << QStringList{"Grüß"}
        << false;
    QTest::newRow("base64 with blanks and text after the padding")
        << single("text/plain; charset=utf-8", "base64", "R3LD vMOf ZQ== trailing junk ==")
        << QStringList{"Grüße"} << false;
    // The leading % is the length 37 - 32 = 5. The eight characters after it hold six bytes, of
    // which the sixth is fill and is cut off.
    QTest::newRow("uuencoded") << single("text/plain", "x-uuencode",
                                         "begin 644 a.txt\r\n%3W)D97(`\r\n`\r\nend\r\n")
                               << QStringList{"Order"} << false;
    QTest::newRow("text marked as attachment")
        << MimeMessageBuilder().header("Content-Disposition", "attachment").build() << QStringList()
        << false;
    // Content with nothing to undo is read where it lies in the message's bytes.
    for (const char *cte : {"7bit", "8bit", "binary", "x-unknown"})
        QTest::addRow("%s: as it stands", cte)
            << single("text/plain; charset=utf-8", cte, "Gr\xC3\xBC\xC3\x9F\r\nline 2\r\n")
            << QStringList{"Grüß", "line 2"} << false;
    QTest::newRow("7bit: a part of a multipart ends before its boundary")
        << mixed({part("Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit",
                       "first\r\nsecond"),
                  text})
        << QStringList{"first", "second"} << false;
    // The base64 text holds the CR LF itself, so splitting into lines has to come after decoding.
    QTest::newRow("base64: a part of a multipart")
        << mixed({part("Content-Type: text/plain\r\nContent-Transfer-Encoding: base64",
                       "Zmlyc3QNCnNlY29uZA=="),
                  text})
        << QStringList{"first", "second"} << false;
    QTest::newRow("the only part, named as a file: its text")
        << single("text/plain; name=\"order.txt\"", "8bit", "x") << QStringList{"x"} << false;
    QTest::newRow("the only part, inline with a file name: its text")
        << MimeMessageBuilder()
               .header("Content-Disposition", "inline; filename=\"order.txt\"")
               .body("x")
               .build()
        << QStringList{"x"} << false;
    // A file name makes a part of a multipart a file, whereas it does not matter for the only part
    // of a message in the rows above. The plain text part that follows is not used in its place.
    QTest::newRow("a part of a multipart named as a file: no text")
        << mixed({part("Content-Type: text/plain; name=\"order.txt\"", "x"), text}) << QStringList()
        << false;
    QTest::newRow("a part of a multipart, inline with a file name: no text")
        << mixed({part("Content-Type: text/plain\r\nContent-Disposition: inline; filename=a.txt",
                       "x"),
                  text})
        << QStringList() << false;
    QTest::newRow("\"text\" without subtype, its charset kept")
        << single("text; charset=koi8-r", "8bit", "\xF0\xD2\xC9\xD7\xC5\xD4")
        << QStringList{"Привет"} << false;
    QTest::newRow("a part \"text\" without subtype")
        << mixed({part("Content-Type: TEXT", "bare"), text}) << QStringList{"bare"} << false;
    QTest::newRow("inline text")
        << MimeMessageBuilder().header("Content-Disposition", "inline").build()
        << QStringList{"Order: 1001", "Total: 25.00 EUR"} << false;
    QTest::newRow("not text") << single("application/octet-stream", "base64", "AAEC")
                              << QStringList() << false;
    QTest::newRow("an attached message")
        << single("message/rfc822", "7bit", "Subject: x\r\n\r\ny") << QStringList() << false;
    QTest::newRow("multipart without parts") << mixed({}) << QStringList() << false;
    QTest::newRow("multipart, text first")
        << mixed({text, part("Content-Type: image/png", "")}) << QStringList{"text part"} << false;
    // The first part counts even when it is empty: "text part" in the second is not taken.
    QTest::newRow("multipart, empty text part first")
        << mixed({part("Content-Type: text/plain", ""), text}) << QStringList() << false;
    // Payload and encoding equal those of the row "not text"; the S/MIME type alone sets
    // stillEncoded, which tells wrapped content from a message without text.
    QTest::newRow("S/MIME opaque signed: still encoded")
        << single("application/x-pkcs7-mime; smime-type=signed-data", "base64", "AAEC")
        << QStringList() << true;
    QTest::newRow("encrypted part inside a multipart: still encoded")
        << mixed({part("Content-Type: application/pkcs7-mime; smime-type=enveloped-data", "x")})
        << QStringList() << true;
}

void TestMimeReader::bodyLines()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, lines);
    QFETCH(bool, stillEncoded);
    const LoadedMessage loaded = MimeReader::read(message);
    QCOMPARE(loaded.lines, lines);
    QCOMPARE(loaded.stillEncoded, stillEncoded);
}

QTEST_GUILESS_MAIN(TestMimeReader)
#include "tst_mimereader.moc"
