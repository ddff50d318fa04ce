/*
 * Checks how a message gets its key, first in the two MessageKey functions alone and then through
 * MessageLoader. The first two tests give the raw text of a Message-ID or the bytes of a message
 * directly. The last one builds whole Internet messages and Outlook files and reads the key off
 * the loaded message. Expected digests are computed here with Qt's SHA-256 over bytes whose line
 * ends are already in their final form.
 */
#include "mail/MessageKey.h"
#include "mail/MessageLoader.h"
#include "MimeMessageBuilder.h"
#include "MsgFileBuilder.h"

#include <QCryptographicHash>
#include <QTest>

// The key that tells one message from every other in the orders database: the Message-ID as
// written, or a digest of the message that does not depend on how its lines end.
class TestMessageKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromMessageId_data();
    void fromMessageId();
    void digestCountsEveryLineEndAsCrLf_data();
    void digestCountsEveryLineEndAsCrLf();
    void loadedMessage_data();
    void loadedMessage();
};

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    // Hashes the bytes as they are and gives 64 lower-case hex digits. Line ends are not changed
    // here, so an expected value has to be passed in with CR LF.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray withLineEnds(QByteArray crlfText, const QByteArray &lineEnd)
{
    // The text comes by value, so the replacement leaves the caller's array as it was and one CR
    // LF text can serve several rows.
    return crlfText.replace("\r\n", lineEnd);
}

} // namespace

void TestMessageKey::fromMessageId_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("in angle brackets")
        << QByteArray(" <a1.b2@shop.example>\r\n") << QByteArray("a1.b2@shop.example");
    QTest::newRow("without brackets")
        << QByteArray("a1@shop.example") << QByteArray("a1@shop.example");
    QTest::newRow("folded onto the next line")
        << QByteArray("\r\n <long.id@shop.example>\r\n") << QByteArray("long.id@shop.example");
    QTest::newRow("letter case and inner text kept")
        << QByteArray("<Ab.\"x y\"@Shop.Example>") << QByteArray("Ab.\"x y\"@Shop.Example");
    // Brackets come off as a pair only; a lone one stays part of the key.
    QTest::newRow("one bracket only is kept")
        << QByteArray("<a1@shop.example") << QByteArray("<a1@shop.example");
    // Blank text and empty brackets both give an empty key; in the loader test a blank Message-ID
    // leads to the digest instead.
    QTest::newRow("blank") << QByteArray(" \t\r\n") << QByteArray();
    QTest::newRow("empty brackets") << QByteArray("<>") << QByteArray();
}

void TestMessageKey::fromMessageId()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, key);
    QCOMPARE(MessageKey::fromMessageId(written), key);
}

void TestMessageKey::digestCountsEveryLineEndAsCrLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("asFile"); // the same message with CR LF line ends
    const QByteArray crlf = "Subject: x\r\n\r\nline one\r\nline two\r\n";
    QTest::newRow("CR LF") << crlf << crlf;
    QTest::newRow("LF") << withLineEnds(crlf, "\n") << crlf;
    QTest::newRow("CR") << withLineEnds(crlf, "\r") << crlf;
    // Each of the three kinds of line end becomes one CR LF, also when they are mixed: four lines
    // in, four lines out.
    QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd\n") << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    // The CR is the last byte, with nothing after it to look at. It counts as a full line end, so
    // no second one is added.
    QTest::newRow("CR at the end") << QByteArray("a\r") << QByteArray("a\r\n");
    // Read as LF, LF, CR, CR LF: four line ends. Taking the last three bytes as three line ends
    // would give five.
    QTest::newRow("blank lines") << QByteArray("\n\n\r\r\n") << QByteArray("\r\n\r\n\r\n\r\n");
    QTest::newRow("last line without its line end, as a mailbox ends it")
        << QByteArray("Subject: x\r\n\r\nlast") << QByteArray("Subject: x\r\n\r\nlast\r\n");
    QTest::newRow("no line end at all") << QByteArray("abc") << QByteArray("abc\r\n");
    // Nothing stays nothing: the line end added to an unfinished last line is not added here.
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestMessageKey::digestCountsEveryLineEndAsCrLf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, asFile);
    QCOMPARE(MessageKey::digestOfMessage(bytes), sha256(asFile));
    QCOMPARE(MessageKey::digestOfMessage(bytes).size(), 64);
}

void TestMessageKey::loadedMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("key");
    namespace P = MsgPropertyTags;

    const QByteArray withId =
        MimeMessageBuilder().header("Message-ID", "<order-1001@shop.example>").build();
    QTest::newRow("Message-ID") << withId << QByteArray("order-1001@shop.example");
    QTest::newRow("Message-Id in other letter case, folded")
        << MimeMessageBuilder().header("Message-Id", "\r\n\t<order-1002@shop.example>").build()
        << QByteArray("order-1002@shop.example");
    // The plain digest of these bytes is the right key only if the built message has CR LF
    // throughout and ends with one.
    const QByteArray withoutId = MimeMessageBuilder().without("Message-ID").build();
    QTest::newRow("no Message-ID: digest of the message") << withoutId << sha256(withoutId);
    QTest::newRow("no Message-ID, LF line ends: the same digest")
        << withLineEnds(withoutId, "\n") << sha256(withoutId);
    QTest::newRow("empty Message-ID: digest")
        << MimeMessageBuilder().header("Message-ID", " ").build()
        << sha256(MimeMessageBuilder().header("Message-ID", " ").build());
    QTest::newRow("no header at all: digest")
        << QByteArray("just text\n") << sha256("just text\r\n");
    QTest::newRow("Outlook file with the Internet Message-ID")
        << MsgFileBuilder()
               .unicode(P::InternetMessageId, QStringLiteral("<m7@shop.example>"))
               .build()
        << QByteArray("m7@shop.example");
    // An Outlook file is binary, so its digest is taken over the bytes as they are, with no change
    // to those that look like line ends.
    const QByteArray outlook = MsgFileBuilder().unicode(P::Subject, QStringLiteral("Hi")).build();
    QTest::newRow("Outlook file without: digest of the file") << outlook << sha256(outlook);
}

void TestMessageKey::loadedMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, key);
    // The name is the same for all rows, so the Outlook rows also show that the content decides
    // how the bytes are read, not the ".eml".
    const LoadedMessage loaded = MessageLoader::fromBytes(bytes, QStringLiteral("m.eml"));
    QCOMPARE(loaded.messageKey, key);
    // Freeing the text keeps the key that the message's row carries.
    LoadedMessage dropped = loaded;
    // Works on a copy, so the loaded message keeps its text.
    dropped.dropText();
    QCOMPARE(dropped.messageKey, key);
}

QTEST_GUILESS_MAIN(TestMessageKey)
#include "tst_messagekey.moc"
