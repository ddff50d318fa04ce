/*
 * Assembles Outlook message files in memory, reads them with MsgReader::read() and checks the
 * fields of the LoadedMessage. Many rows offer several sources for one fact with different values,
 * so the value that comes back tells which source won. Rows that leave out the preferred source
 * then show the next one in line. The last tests bypass the typed setters: they write raw streams
 * or alter the finished bytes, and check that reading still returns a message.
 */
#include "mail/MsgReader.h"
#include "MsgFileBuilder.h"

#include <QTest>

// Outlook files built property by property: where each fact comes from, and in which order the
// properties are tried. The tests run with TZ=Europe/Berlin.
class TestMsgReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sender_data();
    void sender();
    void eightBitCodePage_data();
    void eightBitCodePage();
    void date_data();
    void date();
    void body_data();
    void body();
    void transportHeaderEncoding();
    void damagedProperties();
    void damagedCompoundFile_data();
    void damagedCompoundFile();
};

namespace {

namespace P = MsgPropertyTags;

// A directory path, not a mail address. It must not turn up as the sender: with nothing else to go
// by, the expected result is empty.
const QString kExchangePath = QStringLiteral("/O=EXAMPLE/OU=ADMIN/CN=RECIPIENTS/CN=JANE");

QString localIso(const QDateTime &local)
{
    if (local == LoadedMessage::zeroDate())
        return {};
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// Returns a new builder on each call, so a row can add properties without affecting another. By
// itself it offers only the Exchange path, which makes the reader look further.
MsgFileBuilder exchangeSender()
{
    return MsgFileBuilder()
        .unicode(P::SenderAddressType, QStringLiteral("EX"))
        .unicode(P::SenderAddress, kExchangePath);
}

} // namespace

void TestMsgReader::sender_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("from");

    // The domain occurs in no other source, so a result from transport.example can only come from
    // these headers.
    const QString transport = QStringLiteral("From: Jane <jane@transport.example>\r\n");
    QTest::newRow("sender's SMTP address first")
        << exchangeSender()
               .unicode(P::SenderSmtpAddress, QStringLiteral("jane@smtp.example"))
               .unicode(P::TransportHeaders, transport)
               .build()
        << "jane@smtp.example";
    // The address type is matched without regard to letter case: "smtp" here, "SMTP" in the
    // sent-for row below. The plain sender address goes before the transport headers once its type
    // says it is SMTP.
    QTest::newRow("sender address of type SMTP")
        << MsgFileBuilder()
               .unicode(P::SenderAddressType, QStringLiteral("smtp"))
               .unicode(P::SenderAddress, QStringLiteral("jane@example.test"))
               .unicode(P::TransportHeaders, transport)
               .build()
        << "jane@example.test";
    QTest::newRow("Exchange sender: the transport headers' From")
        << exchangeSender().unicode(P::TransportHeaders, transport).build()
        << "jane@transport.example";
    // The extra first line has no "Name: value" form. The From line behind it must still be found.
    QTest::newRow("transport headers behind a line of Exchange's own")
        << exchangeSender()
               .unicode(P::TransportHeaders,
                        QStringLiteral("Microsoft Mail Internet Headers Version 2.0\r\n") +
                            transport)
               .build()
        << "jane@transport.example";
    // The sent-for properties name the person on whose behalf the mail went out, so they are
    // consulted only after the sources for the actual sender.
    QTest::newRow("Exchange sender, no transport headers: sent-for SMTP address")
        << exchangeSender()
               .unicode(P::SentRepresentingSmtpAddress, QStringLiteral("boss@example.test"))
               .build()
        << "boss@example.test";
    QTest::newRow("Exchange sender, no transport headers: sent-for address of type SMTP")
        << exchangeSender()
               .unicode(P::SentRepresentingAddressType, QStringLiteral("SMTP"))
               .unicode(P::SentRepresentingAddress, QStringLiteral("boss@example.test"))
               .build()
        << "boss@example.test";
    QTest::newRow("Exchange paths only: none") << exchangeSender().build() << "";
    QTest::newRow("no sender at all") << MsgFileBuilder().build() << "";
}

void TestMsgReader::sender()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, from);
    QCOMPARE(MsgReader::read(file).from, from);
}

void TestMsgReader::eightBitCodePage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("subject");

    const QByteArray cyrillic("\xC7\xE0\xEA\xE0\xE7"); // "Заказ" in windows-1251
    QTest::newRow("message code page")
        << MsgFileBuilder().integer(P::MessageCodePage, 1251).string8(P::Subject, cyrillic).build()
        << "Заказ";
    // The bytes are those of the first row and no code page is given, so the right word shows that
    // locale 0x0419 leads to windows-1251.
    QTest::newRow("no code page: the locale's") << MsgFileBuilder()
                                                       .integer(P::MessageLocaleId, 0x0419)
                                                       .string8(P::Subject, cyrillic)
                                                       .build()
                                                << "Заказ";
    // The two properties contradict each other on purpose. Byte E9 is "é" in windows-1252 but "й"
    // in windows-1251, so following the locale would give "cafй".
    QTest::newRow("the code page before the locale") << MsgFileBuilder()
                                                            .integer(P::MessageCodePage, 1252)
                                                            .integer(P::MessageLocaleId, 0x0419)
                                                            .string8(P::Subject, "caf\xE9")
                                                            .build()
                                                     << "café";
    QTest::newRow("KOI8-R by number") << MsgFileBuilder()
                                             .integer(P::MessageCodePage, 20866)
                                             .string8(P::Subject, "\xFA\xC1\xCB\xC1\xDA")
                                             .build()
                                      << "Заказ";
    // C3 BC and C3 9F are the UTF-8 forms of "ü" and "ß". The final "e" is written \x65 because a
    // plain e after \x9F would be taken as another hex digit of that escape.
    QTest::newRow("neither: UTF-8 when valid")
        << MsgFileBuilder().string8(P::Subject, "Gr\xC3\xBC\xC3\x9F\x65").build() << "Grüße";
    // A lone E9 at the end begins a UTF-8 sequence that is never completed, so the text is not
    // valid UTF-8 and windows-1252 applies.
    QTest::newRow("neither: otherwise windows-1252")
        << MsgFileBuilder().string8(P::Subject, "caf\xE9").build() << "café";
    // The explicit length of 7 keeps the two NULs behind the five letters; without it QByteArray
    // would stop at the first one.
    QTest::newRow("trailing NUL dropped")
        << MsgFileBuilder().string8(P::Subject, QByteArray("Order\0\0", 7)).build() << "Order";
}

void TestMsgReader::eightBitCodePage()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, subject);
    QCOMPARE(MsgReader::read(file).subject, subject);
}

void TestMsgReader::date_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("local"); // empty: the zero date

    // 16:15 UTC in July is 18:15 in Berlin. The transport Date lies in March, so the two sources
    // cannot be confused.
    const QDateTime submitted(QDate(2024, 7, 14), QTime(16, 15), Qt::UTC);
    const QString transport = QStringLiteral("Date: Tue, 05 Mar 2024 14:30:00 +0000\r\n");
    QTest::newRow("client-submit time first") << MsgFileBuilder()
                                                     .time(P::ClientSubmitTime, submitted)
                                                     .unicode(P::TransportHeaders, transport)
                                                     .build()
                                              << "2024-07-14T18:15:00+02:00";
    QTest::newRow("no submit time: the transport headers' Date")
        << MsgFileBuilder().unicode(P::TransportHeaders, transport).build()
        << "2024-03-05T15:30:00+01:00";
    // 23:30 UTC is already 00:30 the next day in Berlin, so the expected date moves from 15 to 16
    // January. A result left in UTC would show the wrong day as well as the wrong hour.
    const QDateTime delivered(QDate(2024, 1, 15), QTime(23, 30), Qt::UTC);
    QTest::newRow("transport Date before the delivery time")
        << MsgFileBuilder()
               .unicode(P::TransportHeaders, transport)
               .time(P::MessageDeliveryTime, delivered)
               .build()
        << "2024-03-05T15:30:00+01:00";
    QTest::newRow("only the delivery time (a saved draft)")
        << MsgFileBuilder().time(P::MessageDeliveryTime, delivered).build()
        << "2024-01-16T00:30:00+01:00";
    // A Date header that is present but cannot be read counts as missing, so the search goes on to
    // the delivery time instead of ending with the zero date.
    QTest::newRow("unreadable transport Date: the delivery time")
        << MsgFileBuilder()
               .unicode(P::TransportHeaders, QStringLiteral("Date: someday\r\n"))
               .time(P::MessageDeliveryTime, delivered)
               .build()
        << "2024-01-16T00:30:00+01:00";
    QTest::newRow("none of them") << MsgFileBuilder().build() << "";
}

void TestMsgReader::date()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, local);
    QCOMPARE(localIso(MsgReader::read(file).date), local);
}

void TestMsgReader::body_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");

    // The line break after "b" ends that line and opens no third one, and the NUL behind it must
    // not become a line of its own.
    QTest::newRow("Unicode plain text, trailing NUL dropped")
        << MsgFileBuilder().unicode(P::Body, QStringLiteral("a\r\nb\r\n") + QChar(0)).build()
        << QStringList{"a", "b"};
    QTest::newRow("plain text before HTML") << MsgFileBuilder()
                                                   .unicode(P::Body, QStringLiteral("plain"))
                                                   .binary(P::HtmlBody, "<p>html</p>")
                                                   .build()
                                            << QStringList{"plain"};
    // The two code pages differ so that the result shows which one is used for the HTML bytes:
    // 1252 would give "Çàêàç". The markup stays in the lines, as the reader returns the HTML
    // source and not its text.
    QTest::newRow("HTML bytes in the Internet code page")
        << MsgFileBuilder()
               .integer(P::MessageCodePage, 1252)
               .integer(P::InternetCodePage, 1251)
               .binary(P::HtmlBody, "<p>\xC7\xE0\xEA\xE0\xE7</p>")
               .build()
        << QStringList{"<p>Заказ</p>"};
    QTest::newRow("HTML bytes, no Internet code page: the message's")
        << MsgFileBuilder()
               .integer(P::MessageCodePage, 1251)
               .binary(P::HtmlBody, "<p>\xC7\xE0\xEA\xE0\xE7</p>")
               .build()
        << QStringList{"<p>Заказ</p>"};
    // The same property stored as Unicode text needs no code page; it is only split at the line
    // breaks.
    QTest::newRow("HTML as a string property")
        << MsgFileBuilder().unicode(P::HtmlBody, QStringLiteral("<p>\r\nx</p>")).build()
        << QStringList{"<p>", "x</p>"};
    QTest::newRow("no body at all") << MsgFileBuilder().build() << QStringList();
}

void TestMsgReader::body()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    const LoadedMessage message = MsgReader::read(file);
    QCOMPARE(message.lines, lines);
    // For these files rawLines gives the same lines as the decoded body, including when there is
    // none.
    QCOMPARE(message.rawLines.lines(), lines);
    QCOMPARE(message.format, LoadedMessage::Format::Msg);
}

void TestMsgReader::transportHeaderEncoding()
{
    // The charset stands on a continuation line and in quotes. It has to be found after unfolding
    // and returned without the quotes, in its original letter case.
    const QByteArray file =
        MsgFileBuilder()
            .unicode(P::TransportHeaders, QStringLiteral("Content-Type: text/plain;\r\n"
                                                         "\tcharset=\"KOI8-R\"\r\n"
                                                         "Content-Transfer-Encoding: 8bit\r\n"))
            .build();
    const LoadedMessage message = MsgReader::read(file);
    QCOMPARE(message.charset, QStringLiteral("KOI8-R"));
    QCOMPARE(message.transferEncoding, QStringLiteral("8bit"));
    // Without transport headers the charset stays empty; no default is filled in.
    QCOMPARE(MsgReader::read(MsgFileBuilder().build()).charset, QString());
}

// Property streams of odd or short sizes give what can be read, and nothing more.
void TestMsgReader::damagedProperties()
{
    // Raw streams replace the typed setters here. The five bytes hold two complete UTF-16 units,
    // "O" and "k", and half of a third. In the property stream, 40 bytes are the 32-byte header
    // and only half of a 16-byte entry.
    const QByteArray file = MsgFileBuilder()
                                .stream("__substg1.0_0037001F", QByteArray("O\0k\0!", 5))
                                .stream("__properties_version1.0", QByteArray(40, '\xFF'))
                                .build();
    const LoadedMessage message = MsgReader::read(file);
    // Only the start is checked, which leaves open what becomes of the odd fifth byte.
    QVERIFY(message.subject.startsWith(QStringLiteral("Ok")));
    QCOMPARE(message.date, LoadedMessage::zeroDate());
}

// A compound file whose structure does not hold together: what could be read, the damage named,
// and libgsf's complaints collected instead of printed.
void TestMsgReader::damagedCompoundFile_data()
{
    QTest::addColumn<QByteArray>("file");
    // As UTF-16 the body alone takes 40,000 bytes, so cutting the file in half removes at least
    // 20,000 bytes.
    const QByteArray whole = MsgFileBuilder()
                                 .unicode(P::Subject, QStringLiteral("Order 1001"))
                                 .unicode(P::Body, QStringLiteral("x").repeated(20000))
                                 .build();
    QTest::newRow("cut off") << whole.first(whole.size() / 2);
    // Writing to the copy detaches it, so the bytes in whole stay as they were.
    QByteArray sizes = whole;
    // The header stores the sector size as a power of two, with its low byte at offset 30; a value
    // of 9 would mean 512 bytes.
    sizes[30] = 40; // sector size 2^40
    QTest::newRow("impossible sector size") << sizes;
}

void TestMsgReader::damagedCompoundFile()
{
    QFETCH(QByteArray, file);
    const LoadedMessage message = MsgReader::read(file);
    // Only the presence of a damage text is checked, so its wording can change without breaking
    // the test.
    QVERIFY(!message.damage.isEmpty());
    QCOMPARE(message.format, LoadedMessage::Format::Msg);
    QCOMPARE(message.date, LoadedMessage::zeroDate());
    // The counterpart: an intact file without properties reports no damage, so missing facts alone
    // do not count as damage.
    QVERIFY(MsgReader::read(MsgFileBuilder().build()).damage.isEmpty());
}

QTEST_GUILESS_MAIN(TestMsgReader)
#include "tst_msgreader.moc"
