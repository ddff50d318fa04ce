/*
 * Feeds mailbox bytes to the scanner and compares the ranges it reports with the messages put in.
 * The helper scan() runs one whole pass: start() must report messages before next() is called
 * until it gives nothing, and each range is cut from the original bytes. The same input is scanned
 * with several chunk sizes, since results must not depend on where a chunk ends. A device that
 * breaks off covers read errors, and the undoing of quotes is tested apart from the scanner, on
 * plain bytes.
 */
#include "mail/mailbox/FromQuoting.h"
#include "mail/mailbox/MboxScanner.h"

#include <algorithm>
#include <cstring>
#include <QBuffer>
#include <QTest>

// Lets the test library keep the enum in a data column.
Q_DECLARE_METATYPE(MboxScanner::Start)

// How an mbox file is cut into messages while it is read in chunks, whatever the chunks' size,
// and how a message's ">From " quoting is undone.
class TestMboxScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messages_data();
    void messages();
    void start_data();
    void start();
    void failedReadEndsTheScan();
    void undoQuoting_data();
    void undoQuoting();
};

namespace {

// A device that gives `good` bytes of `bytes`, then fails.
class BreakingDevice : public QIODevice {
public:
    BreakingDevice(QByteArray bytes, qint64 good) : m_bytes(std::move(bytes)), m_good(good) {}

protected:
    // Serves bytes from the current position up to the limit, then reports an error with -1, which
    // differs from an ordinary end of data. The limit must not exceed the size of the bytes, as
    // the copy does not check it.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pos() >= m_good) {
            // The text is set before returning, since the scanner's own error is later compared
            // with it.
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // A read that crosses the limit is shortened, so the good bytes before it still arrive and
        // only the next read fails.
        const qint64 n = std::min(maxSize, m_good - pos());
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    // The base class demands this method; nothing writes to the device.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_good;
};

struct Scan {
    QList<QByteArray> messages;
    bool lastCutShort = false;
    QList<qint64> positions; // position() after each message
};

Scan scan(const QByteArray &mbox, qsizetype chunkSize)
{
    QBuffer device;
    device.setData(mbox);
    device.open(QIODevice::ReadOnly);
    MboxScanner scanner(device, chunkSize);
    Scan result;
    // Leaves the result empty when the bytes are no mbox, which then differs from any row of
    // messages().
    if (scanner.start() != MboxScanner::Start::Messages)
        return result;
    while (const std::optional<MboxScanner::Message> message = scanner.next()) {
        // The scanner reports only offset and length. For an envelope line of 47 bytes and a
        // message of 16, that is offset 47 and length 16; an empty line at 63 belongs to neither
        // message.
        result.messages << mbox.mid(message->offset, message->length);
        // Overwritten at each message, so the flag of the last one remains.
        result.lastCutShort = message->cutShort;
        result.positions << scanner.position();
    }
    return result;
}

const QByteArray kEnvelope1 = "From kim@shop.example Sat Jan  3 01:05:34 1996\n";
const QByteArray kEnvelope2 = "From sales@shop.example  Tue Jul 23 19:39:23 2002\n";

} // namespace

void TestMboxScanner::messages_data()
{
    QTest::addColumn<QByteArray>("mbox");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<bool>("lastCutShort");

    const QByteArray one = "Subject: 1\n\nOne\n";
    const QByteArray two = "Subject: 2\n\nTwo\n";
    QTest::newRow("one message") << kEnvelope1 + one << QList<QByteArray>{one} << false;
    QTest::newRow("empty line before a separator is the mailbox's")
        << kEnvelope1 + one + "\n" + kEnvelope2 + two << QList<QByteArray>{one, two} << false;
    QTest::newRow("last empty line is the mailbox's")
        << kEnvelope1 + one + "\n" + kEnvelope2 + two + "\n"
        << QList<QByteArray>{one, two} << false;
    // Here the mailbox's empty line has two bytes, and both must be left out of the message.
    QTest::newRow("CR LF line ends")
        << QByteArray("From a Sat Jan  3 01:05:34 1996\r\nSubject: 1\r\n\r\nOne\r\n\r\n"
                      "From b Sat Jan  3 01:05:35 1996\r\nSubject: 2\r\n\r\nTwo\r\n\r\n")
        << QList<QByteArray>{"Subject: 1\r\n\r\nOne\r\n", "Subject: 2\r\n\r\nTwo\r\n"} << false;
    // The line has no time and no empty line before it; the header that follows makes it a
    // separator.
    QTest::newRow("separator followed by a header, no empty line before")
        << "From - \n" + one + "From - \n" + two << QList<QByteArray>{one, two} << false;
    // The reverse case: no header follows, but an empty line comes before the second envelope line
    // and a time stands in it.
    QTest::newRow("body-only messages behind envelope lines")
        << kEnvelope1 + "Message 1\n\n" + kEnvelope2 + "Message 2\n"
        << QList<QByteArray>{"Message 1\n", "Message 2\n"} << false;
    const QByteArray midParagraph =
        "Subject: 1\n\nWe ship today\nFrom Berlin Sat Jan  3 01:05:34 1996 on\nThanks\n";
    // The line carries a time, but it has neither an empty line before it nor a header after it,
    // so it stays text.
    QTest::newRow("text line From in a paragraph")
        << kEnvelope1 + midParagraph << QList<QByteArray>{midParagraph} << false;
    const QByteArray afterEmpty = "Subject: 1\n\nDear Kim,\n\nFrom the desk of Jo\nThanks\n";
    // An empty line before it is not enough either, when the line has no time and plain text
    // follows.
    QTest::newRow("text line From after an empty line, without a time")
        << kEnvelope1 + afterEmpty << QList<QByteArray>{afterEmpty} << false;
    const QByteArray quoted = "Subject: 1\n\nHi\n\n>From kim Sat Jan  3 01:05:34 1996\nBye\n";
    QTest::newRow("quoted From line") << kEnvelope1 + quoted << QList<QByteArray>{quoted} << false;
    // This line of 1220 bytes has an empty line before it, a time in it and a header after it;
    // only its length keeps it from being a separator.
    const QByteArray longLine =
        "Subject: 1\n\nHi\n\nFrom " + QByteArray(1200, 'x') + " 01:05:34 1996\nSubject: 2\n";
    QTest::newRow("over-long From line is text")
        << kEnvelope1 + longLine << QList<QByteArray>{longLine} << false;
    // A last message that stops within a line is still given, marked as cut short.
    QTest::newRow("last message cut short")
        << kEnvelope1 + one + "\n" + kEnvelope2 + "Subject: 2\n\nTw"
        << QList<QByteArray>{one, "Subject: 2\n\nTw"} << true;
    // The single empty line belongs to the mailbox, so nothing is left for the first message; it
    // is still listed, with length 0.
    QTest::newRow("empty message")
        << kEnvelope1 + "\n" + kEnvelope2 + two << QList<QByteArray>{"", two} << false;
    QTest::newRow("only a separator line") << kEnvelope1 << QList<QByteArray>{""} << false;
    // Though the bytes end within a line, that line is the separator and not a message, so the
    // empty message does not count as cut short.
    QTest::newRow("separator without a line break")
        << QByteArray("From a") << QList<QByteArray>{""} << false;
    // A header follows the second line: a separator, so the first message is empty.
    QTest::newRow("separator right after a separator")
        << kEnvelope1 + "From b Sat Jan  3 01:05:35 1996\n" + two << QList<QByteArray>{"", two}
        << false;
}

void TestMboxScanner::messages()
{
    QFETCH(QByteArray, mbox);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(bool, lastCutShort);
    // Chunks of every size find the same messages: separators and empty lines across chunks.
    for (const qsizetype chunkSize :
         {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(64), MboxScanner::kChunkSize}) {
        // With chunks of one byte, every separator and every CR LF pair is split between reads.
        const Scan found = scan(mbox, chunkSize);
        QCOMPARE(found.messages, messages);
        QCOMPARE(found.lastCutShort, lastCutShort);
        // The rows all expect at least one message, so after the comparison above the list cannot
        // be empty here. The whole file must be used up with the last message, even when an empty
        // line follows it.
        QCOMPARE(found.positions.last(), qint64(mbox.size()));
        // The position may not go back from one message to the next, or progress measured by it
        // would jump backwards.
        QVERIFY(std::is_sorted(found.positions.begin(), found.positions.end()));
    }
}

void TestMboxScanner::start_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MboxScanner::Start>("start");
    QTest::newRow("empty") << QByteArray() << MboxScanner::Start::Empty;
    QTest::newRow("a message file")
        << QByteArray("Subject: x\n\nHi\n") << MboxScanner::Start::NotAnMbox;
    QTest::newRow("From without its blank") << QByteArray("From") << MboxScanner::Start::NotAnMbox;
    QTest::newRow("empty line first")
        << QByteArray("\nFrom a Sat Jan  3 01:05:34 1996\n") << MboxScanner::Start::NotAnMbox;
    QTest::newRow("a header From:")
        << QByteArray("From: kim@shop.example\n\nHi\n") << MboxScanner::Start::NotAnMbox;
    // Begins like an mbox, but no line end comes in 70005 bytes, so the search for one must give
    // up instead of reading on without limit.
    QTest::newRow("a first line without end")
        << "From " + QByteArray(70000, 'x') << MboxScanner::Start::NotAnMbox;
    // Five bytes are enough, blank included, although the line has no end; the row "From" without
    // the blank shows the other side of that border.
    QTest::newRow("an mbox") << QByteArray("From ") << MboxScanner::Start::Messages;
}

void TestMboxScanner::start()
{
    QFETCH(QByteArray, bytes);
    QFETCH(MboxScanner::Start, start);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // Chunks of 7 bytes are shorter than most first lines here, so the decision needs more than
    // one read.
    QCOMPARE(MboxScanner(device, 7).start(), start);
}

// A read error must not pass for the end of the mailbox: the unfinished message is withheld
// instead of being given as cut short.
void TestMboxScanner::failedReadEndsTheScan()
{
    QByteArray mbox = kEnvelope1 + "Subject: 1\n\nOne\n\n" + kEnvelope2 + "Subject: 2\n\n";
    mbox += QByteArray(5000, 'x');
    // The device fails 1000 bytes before the end, after 4000 of the 5000 bytes of filler, thus in
    // the middle of the second message.
    BreakingDevice device(mbox, mbox.size() - 1000);
    // Unbuffered, so that the scanner's reads go straight to readData(), which relies on pos(),
    // with no reading ahead in between.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    MboxScanner scanner(device, 256);
    QCOMPARE(scanner.start(), MboxScanner::Start::Messages);
    const std::optional<MboxScanner::Message> first = scanner.next();
    // The first message is complete, as its end and the next separator lie before the failure.
    QVERIFY(first);
    QCOMPARE(mbox.mid(first->offset, first->length), QByteArray("Subject: 1\n\nOne\n"));
    QVERIFY(!scanner.next());
    QCOMPARE(scanner.error(), QStringLiteral("Input/output error"));
    // Asking again after the failure gives nothing either; the scan does not start anew.
    QVERIFY(!scanner.next());
}

void TestMboxScanner::undoQuoting_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("nothing quoted")
        << QByteArray("Subject: x\n\n> quoted\n") << QByteArray("Subject: x\n\n> quoted\n");
    QTest::newRow("one level") << QByteArray("Subject: x\n\n>From here\n")
                               << QByteArray("Subject: x\n\nFrom here\n");
    // Exactly one ">" goes from each line, so ">>>From test" keeps two. Removing all of them would
    // change lines that had quotes of their own.
    QTest::newRow("each level loses one")
        << QByteArray("A\n>From hello\n>>From world\n>>>From test\n")
        << QByteArray("A\nFrom hello\n>From world\n>>From test\n");
    // The blank after "From" is part of the pattern, so ">From" at the end of a line stays, as
    // does a quote with a blank before "From".
    QTest::newRow("not From after the quotes")
        << QByteArray("A\n> From\n>F\n>From\n") << QByteArray("A\n> From\n>F\n>From\n");
    QTest::newRow("first line") << QByteArray(">From x\nB\n") << QByteArray("From x\nB\n");
    QTest::newRow("CR LF and a last line without end")
        << QByteArray("A\r\n>From x\r\n>>From y") << QByteArray("A\r\nFrom x\r\n>From y");
    // Only the start of a line counts.
    QTest::newRow("inside a line") << QByteArray("A >From x\n") << QByteArray("A >From x\n");
}

void TestMboxScanner::undoQuoting()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, message);
    // Works in place on the row's own copy, so the argument itself is compared afterwards.
    FromQuoting::undo(stored);
    QCOMPARE(stored, message);
}

QTEST_GUILESS_MAIN(TestMboxScanner)
#include "tst_mboxscanner.moc"
