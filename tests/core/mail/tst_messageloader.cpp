/*
 * Checks what MessageLoader makes of the fixture files and how it treats unreadable and damaged
 * input. The add... functions fill one table with a fixture's path and an Expected built by
 * chained setters, and loadsFixtures compares the loaded message with it field by field. The
 * columns have to be declared before these functions add their rows. The damage test lists the
 * fixture folders instead, so it takes in a new fixture without a change here, while the exact
 * result of that fixture needs a row of its own.
 */
#include "mail/MessageLoader.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

// What a fixture must load as. The defaults are those of the order notification that most
// fixtures under tests/data/mail/ share; each row changes what its fixture is about.
struct Expected {
    LoadedMessage::Format format = LoadedMessage::Format::Mime;
    QString from = QStringLiteral("jane@example.test");
    QString subject = QStringLiteral("Order 1001");
    QString date = QStringLiteral("2024-03-05T15:30:00+01:00"); // empty: the zero date
    // Charset and transfer encoding as the message's own header writes them, letter case included;
    // empty when it names none.
    QString charset;
    QString transferEncoding;
    QString extension = QStringLiteral(".eml");
    QStringList lines;
    // The raw lines: how many, and the first. No raw lines: 0 and a null text.
    qsizetype rawLineCount = 0;
    QString firstRawLine;
    // Set for the encrypted fixtures, which are expected to give no lines.
    bool stillEncoded = false;
    // The lines are HTML source, not plain text.
    bool htmlLines = false;
    // Damage was reported. Loading as such still succeeds, so this is not the same as an error.
    bool damaged = false;

    // Sets the extension as well, so a row for an Outlook file with another extension has to call
    // ext() after this. Like the other setters it returns the object itself, which lets a row be
    // written as one expression.
    Expected &msg()
    {
        format = LoadedMessage::Format::Msg;
        extension = QStringLiteral(".msg");
        return *this;
    }
    // Replaces all three defaults at once; an empty date stands for the zero date.
    Expected &header(const QString &f, const QString &s, const QString &d)
    {
        from = f;
        subject = s;
        date = d;
        return *this;
    }
    Expected &encoding(const QString &cs, const QString &cte)
    {
        charset = cs;
        transferEncoding = cte;
        return *this;
    }
    Expected &withLines(const QStringList &l)
    {
        lines = l;
        return *this;
    }
    // The count covers the header lines too, so adding a header to a fixture changes it. A row
    // that leaves this call out expects no raw lines at all.
    Expected &raw(qsizetype count, const QString &first)
    {
        rawLineCount = count;
        firstRawLine = first;
        return *this;
    }
    Expected &ext(const QString &e)
    {
        extension = e;
        return *this;
    }
    Expected &encoded()
    {
        stillEncoded = true;
        return *this;
    }
    Expected &html()
    {
        htmlLines = true;
        return *this;
    }
    Expected &damage()
    {
        damaged = true;
        return *this;
    }
};
// Lets a test table hold an Expected in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(Expected)

class TestMessageLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsFixtures_data();
    void loadsFixtures();
    void keepsTheFileBytes();
    void unreadableFileIsAnError_data();
    void unreadableFileIsAnError();
    void extension_data();
    void extension();
    void damagedFilesLoadWithoutHarm_data();
    void damagedFilesLoadWithoutHarm();

private:
    static QString fixture(const QString &name);
    static QStringList allFixtures();
};

namespace {

const QString kJane = QStringLiteral("jane@example.test");
const QString kFirstHeader = QStringLiteral("From: Jane Doe <jane@example.test>");
const QStringList kTextFirstLines = {QStringLiteral("Order: 1001"), QStringLiteral("Status: paid")};
// The same text is stored in several charsets and transfer encodings, and in an Outlook file;
// comparing all of them with one list shows that they decode alike.
const QStringList kRussianLines = {QStringLiteral("Заказ: 1001"),
                                   QStringLiteral("Покупатель: Иван Петров"),
                                   QStringLiteral("Итого: 250 руб.")};

QString isoWithOffset(const QDateTime &local)
{
    // Qt writes no offset for a plain local time, so the time is first turned into one with a
    // fixed offset: 15:30 on 5 March becomes "2024-03-05T15:30:00+01:00". The dates in the tables
    // therefore need a local time zone that is one hour ahead of UTC in winter and two in summer.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

void addSingleParts()
{
    QTest::newRow("single part, UTF-8")
        << "single/plain-utf8.eml"
        << Expected()
               .encoding("UTF-8", "8bit")
               .withLines({"Order: 1001", "Customer: Jürgen Groß", "Total: 25.00 EUR"})
               .raw(11, kFirstHeader);
    // One empty line is not the same as no lines: the list has one entry, an empty text.
    QTest::newRow("body of one empty line")
        << "single/empty-line-body.eml"
        << Expected().encoding("us-ascii", "").withLines({""}).raw(8, kFirstHeader);
    QTest::newRow("single part HTML: its source")
        << "single/html.eml"
        << Expected()
               .html()
               .encoding("utf-8", "7bit")
               .withLines({"<html><body>", "<p>Order: <b>1001</b></p>", "</body></html>"})
               .raw(11, kFirstHeader);
    // The mark must not show up in the result, neither in front of the first line of the body nor
    // in the first raw line.
    QTest::newRow("UTF-8 byte-order mark")
        << "single/utf8-bom.eml"
        << Expected().encoding("utf-8", "").withLines({"Grüße"}).raw(8, kFirstHeader);
    // A lone LF and a lone CR each end a line, and an empty line between others is kept.
    QTest::newRow("LF and lone CR line breaks")
        << "single/lf-line-ends.txt"
        << Expected()
               .encoding("utf-8", "")
               .ext(".txt")
               .withLines({"first", "second", "third", "", "last"})
               .raw(12, kFirstHeader);
    const QStringList order = {"Order: 1001", "Customer: Jürgen Groß", "Total: 25.00 EUR"};
    // A file name does not turn the only part of a message into an attachment; this row and the
    // next expect the same lines as the plain message.
    QTest::newRow("the only part, named in its Content-Type: its text")
        << "single/named-text.eml"
        << Expected().encoding("UTF-8", "8bit").withLines(order).raw(11, kFirstHeader);
    QTest::newRow("the only part, inline with a file name: its text")
        << "single/named-inline.eml"
        << Expected().encoding("UTF-8", "quoted-printable").withLines(order).raw(12, kFirstHeader);
    // No raw lines are expected: Cyrillic letters in 8-bit windows-1251 are not valid UTF-8.
    QTest::newRow("Content-Type \"text\" without subtype: plain text in its charset")
        << "single/text-no-subtype.eml"
        << Expected()
               .encoding("windows-1251", "8bit")
               .withLines({"Order: 1001", "Покупатель: Иван Петров", "Total: 25.00 EUR"});
    // Binary content gives no text lines, but the raw lines of the file are still there.
    QTest::newRow("the only part, application/octet-stream: no lines")
        << "single/octet-stream.eml" << Expected().encoding("", "base64").raw(26, kFirstHeader);
    QTest::newRow("no Content-Type") << "single/no-content-type.eml"
                                     << Expected()
                                            .header(kJane, "Plain", "2024-03-05T15:30:00+01:00")
                                            .withLines({"Only text"})
                                            .raw(6, kFirstHeader);
}

void addMultiparts()
{
    // In these rows charset and transfer encoding mostly stay empty, because they describe the
    // message's own header and not the part that the lines come from.
    QTest::newRow("multipart, text first")
        << "multipart/text-first.eml"
        << Expected().withLines(kTextFirstLines).raw(26, kFirstHeader);
    // Only the first part counts: when it is an attachment, even one of text, no lines are
    // expected from the parts after it.
    QTest::newRow("multipart, attachment first")
        << "multipart/attachment-first.eml" << Expected().raw(26, kFirstHeader);
    QTest::newRow("multipart, text attachment first")
        << "multipart/text-attachment-first.eml" << Expected().raw(21, kFirstHeader);
    // The part is decoded from quoted-printable windows-1252, yet neither name is reported. The
    // second line is long because a soft line break joins it with what follows.
    QTest::newRow("nested multipart, quoted-printable windows-1252")
        << "multipart/nested.eml"
        << Expected()
               .withLines({"Café order: 1001", "A long line that the sender broke with a soft line "
                                               "break, which the reader joins again."})
               .raw(35, kFirstHeader);
    // The first alternative is taken although it is HTML, so its source is expected and not a
    // plain text version.
    QTest::newRow("alternative with HTML first: its source")
        << "multipart/html-first.eml"
        << Expected().html().withLines({"<p>Order: 1001</p>"}).raw(20, kFirstHeader);
    QTest::newRow("attached message first")
        << "multipart/message-first.eml" << Expected().raw(23, kFirstHeader);
    QTest::newRow("PGP signed") << "multipart/signed.eml"
                                << Expected().withLines(kTextFirstLines).raw(22, kFirstHeader);
    // Encrypted content cannot be shown as text: no lines, the mark that it is still encoded, and
    // the raw lines as the only thing to read.
    QTest::newRow("PGP encrypted: still encoded")
        << "multipart/pgp-encrypted.eml" << Expected().encoded().raw(20, kFirstHeader);
    QTest::newRow("S/MIME enveloped: still encoded")
        << "multipart/smime-enveloped.eml"
        << Expected().encoding("", "base64").encoded().raw(11, kFirstHeader);
}

void addCharsets()
{
    // The names keep their capitals in the result, while decoding has to work in spite of them.
    QTest::newRow("quoted-printable windows-1251, names as written")
        << "charset/qp-windows-1251.eml"
        << Expected()
               .encoding("Windows-1251", "Quoted-Printable")
               .withLines(kRussianLines)
               .raw(11, kFirstHeader);
    QTest::newRow("base64 windows-1251") << "charset/base64-windows-1251.eml"
                                         << Expected()
                                                .encoding("windows-1251", "base64")
                                                .withLines(kRussianLines)
                                                .raw(9, kFirstHeader);
    QTest::newRow("quoted-printable KOI8-R") << "charset/qp-koi8-r.eml"
                                             << Expected()
                                                    .encoding("koi8-r", "quoted-printable")
                                                    .withLines(kRussianLines)
                                                    .raw(11, kFirstHeader);
    QTest::newRow("base64 KOI8-R")
        << "charset/base64-koi8-r.eml"
        << Expected().encoding("KOI8-R", "base64").withLines(kRussianLines).raw(9, kFirstHeader);
    // The body is decoded by its charset, but the file as a whole is not valid UTF-8 and so has no
    // raw lines. The base64 fixture above is plain ASCII in the file and has them.
    QTest::newRow("8-bit KOI8-R: no raw lines")
        << "charset/8bit-koi8-r.eml"
        << Expected().encoding("koi8-r", "8bit").withLines(kRussianLines);
    // The bad byte becomes one U+FFFD and the rest is still read as UTF-8, as the é in the second
    // line shows; the body does not fall back to another charset.
    QTest::newRow("invalid UTF-8 in a UTF-8 body: no raw lines")
        << "charset/invalid-utf8.eml"
        << Expected().encoding("utf-8", "8bit").withLines({"Total: 25 \uFFFD EUR", "Name: René"});
    // This row and the next give the same text from different bytes. With no charset named, valid
    // UTF-8 is read as such and other bytes as windows-1252; the charset field stays empty both
    // times.
    QTest::newRow("no charset, windows-1252")
        << "charset/no-charset-windows-1252.eml"
        << Expected().encoding("", "8bit").withLines({"Café crème – 5 €"});
    QTest::newRow("no charset, UTF-8")
        << "charset/no-charset-utf8.eml"
        << Expected().encoding("", "8bit").withLines({"Café crème – 5 €"}).raw(9, kFirstHeader);
    // A charset that is unknown, or US-ASCII over 8-bit bytes, is reported as written but does not
    // decide how the body is read.
    QTest::newRow("unknown charset: 8-bit text") << "charset/unknown-charset.eml"
                                                 << Expected()
                                                        .encoding("x-no-such-charset", "8bit")
                                                        .withLines({"Grüße"})
                                                        .raw(9, kFirstHeader);
    QTest::newRow("US-ASCII over UTF-8 bytes: 8-bit text")
        << "charset/ascii-mislabelled.eml"
        << Expected().encoding("us-ascii", "8bit").withLines({"Grüße"}).raw(9, kFirstHeader);
}

void addHeaders()
{
    const QString march = QStringLiteral("2024-03-05T15:30:00+01:00");
    // Returns a copy, so a row can go on with raw() without changing what the next row gets.
    const auto subject = [&](const char *text) {
        return Expected()
            .header(kJane, QString::fromUtf8(text), march)
            .encoding("utf-8", "")
            .withLines({"x"});
    };
    QTest::newRow("subject: B-encoded UTF-8")
        << "headers/subject-b-utf8.eml" << subject("Заказ № 1001").raw(8, kFirstHeader);
    QTest::newRow("subject: Q-encoded KOI8-R")
        << "headers/subject-q-koi8-r.eml" << subject("Заказ 1001").raw(8, kFirstHeader);
    QTest::newRow("subject: folded, encoded words and plain text")
        << "headers/subject-folded-mixed.eml"
        << subject("[NEW] Bestellung für😂 Order 1001").raw(9, kFirstHeader);
    QTest::newRow("subject: raw UTF-8")
        << "headers/subject-raw-utf8.eml" << subject("Счёт 1001").raw(8, kFirstHeader);
    // A single byte that is not UTF-8 in a header is enough to leave the file without raw lines,
    // though the subject itself is still read.
    QTest::newRow("subject: raw windows-1252")
        << "headers/subject-raw-windows-1252.eml" << subject("Café order");
    // Takes the expected time as local time with its offset; an empty text expects the zero date.
    const auto date = [&](const QString &local) {
        return Expected().header(kJane, "Order 1001", local).encoding("utf-8", "").withLines({"x"});
    };
    // 18:15 at +02:00 is 16:15 UTC, which is 09:15 at -0700. The summer offset comes from the date
    // of the message, not from the day the test runs.
    QTest::newRow("date: -0700 in July, summer time here")
        << "headers/date-summer-offset.eml"
        << date("2024-07-14T18:15:00+02:00").raw(8, kFirstHeader);
    // 23:30 UTC on the 15th is 00:30 on the 16th at +01:00, so the day changes along with the
    // hour.
    QTest::newRow("date: UTC late on 15 January, the next day here")
        << "headers/date-winter-utc.eml" << date("2024-01-16T00:30:00+01:00").raw(8, kFirstHeader);
    QTest::newRow("date: missing") << "headers/date-missing.eml" << date("").raw(7, kFirstHeader);
    QTest::newRow("date: unreadable") << "headers/date-broken.eml" << date("").raw(8, kFirstHeader);
    // The sender is the address of the first member, neither the group's name nor the second
    // address. The raw line shows the header undecoded.
    QTest::newRow("from: a group, its first member")
        << "headers/from-group.eml"
        << Expected()
               .header("joerg@example.test", "Group", "")
               .withLines({"x"})
               .raw(5, "From: Sales team: =?utf-8?Q?J=C3=B6rg?= <joerg@example.test>, "
                       "ann@example.test;");
    // A message without a sender still loads; the sender is just empty.
    QTest::newRow("from: missing")
        << "headers/from-missing.eml"
        << Expected().header("", "No sender", "").withLines({"x"}).raw(4, "Subject: No sender");
}

void addOutlookFiles()
{
    const QStringList unicodeLines = {"Order: 1001", "Клиент: Иван", "Total: 25.00 EUR"};
    // Two fixtures share this content and differ in their extension, which is why ext() follows
    // msg() here.
    const auto unicode = [&](const char *extension) {
        return Expected()
            .msg()
            .ext(QString::fromLatin1(extension))
            .header(kJane, "Заказ № 1001 – Grüße", "2024-03-05T15:30:00+01:00")
            .encoding("utf-8", "quoted-printable")
            .withLines(unicodeLines)
            .raw(3, unicodeLines.first());
    };
    QTest::newRow(".msg, Unicode") << "msg/unicode.msg" << unicode(".msg");
    // The text is windows-1251, but no charset is expected in the result.
    QTest::newRow(".msg, 8-bit windows-1251")
        << "msg/ansi-windows-1251.msg"
        << Expected()
               .msg()
               .header("orders@shop.example", "Заказ 1001", "2024-07-14T18:15:00+02:00")
               .withLines(kRussianLines)
               .raw(3, kRussianLines.first());
    // Without plain text the HTML body gives the lines, and the raw lines are that same source.
    QTest::newRow(".msg without plain text: HTML source")
        << "msg/html-only.msg"
        << Expected()
               .msg()
               .html()
               .header("news@example.test", "HTML only", "")
               .withLines({"<html><body>", "<p>Grüße: 1001</p>", "</body></html>"})
               .raw(3, "<html><body>");
    // The expected sender is an Internet address, which here has to come from the transport
    // headers.
    QTest::newRow(".msg, Exchange sender: transport headers")
        << "msg/exchange-sender.msg"
        << Expected()
               .msg()
               .header("jane.doe@example.test", "Order 1002", "2024-07-14T18:15:00+02:00")
               .withLines({"Order: 1002"})
               .raw(1, "Order: 1002");
    QTest::newRow(".msg with only a delivery time: that date")
        << "msg/delivery-time-only.msg"
        << Expected()
               .msg()
               .header(kJane, "Draft 1001", "2024-03-05T15:30:00+01:00")
               .withLines({"Order: 1001"})
               .raw(1, "Order: 1001");
    // The content decides the format and the name decides the extension: this file is an Outlook
    // message that keeps ".eml", and in the next row Internet text keeps ".msg".
    QTest::newRow("OLE2 file named .eml") << "msg/ole2-named.eml" << unicode(".eml");
    QTest::newRow(".msg that is Internet text")
        << "msg/text-named.msg"
        << Expected()
               .ext(".msg")
               .encoding("UTF-8", "8bit")
               .withLines({"Order: 1001", "Customer: Jürgen Groß", "Total: 25.00 EUR"})
               .raw(11, kFirstHeader);
}

void addBrokenFiles()
{
    // The result for a file with nothing to read: Internet format, empty fields and the zero date.
    // Rows that change it work on a copy.
    const Expected nothing = Expected().header("", "", "");
    // An empty or binary file is neither an error nor reported as damaged; it loads as a message
    // without content.
    QTest::newRow("broken: empty file") << "broken/empty.eml" << nothing;
    QTest::newRow("broken: binary") << "broken/binary.eml" << nothing;
    // A header block without a body has raw lines but no text lines.
    QTest::newRow("broken: header block only")
        << "broken/header-only.eml"
        << Expected().header(kJane, "Nothing else", "").raw(2, "From: jane@example.test");
    // With no header line at the top the whole file is body, so text lines and raw lines are the
    // same three.
    QTest::newRow("broken: no header lines, all body")
        << "broken/no-headers.txt"
        << Expected()
               .header("", "", "")
               .ext(".txt")
               .withLines({"Thank you for your order!", "Order: 1001", "Customer: Jürgen"})
               .raw(3, "Thank you for your order!");
    // The first part is complete before the cut, so its lines are expected in full and no damage
    // is reported.
    QTest::newRow("broken: multipart cut off")
        << "broken/truncated-multipart.eml"
        << Expected().withLines(kTextFirstLines).raw(21, kFirstHeader);
    QTest::newRow("broken: unknown transfer encoding, taken as it is")
        << "broken/unknown-transfer-encoding.eml"
        << Expected().encoding("utf-8", "x-gzip64").withLines({"Order: 1001"}).raw(9, kFirstHeader);
    // Damage is reported for broken compound files only. The format stays Msg although no field
    // could be read.
    QTest::newRow("broken: .msg cut off")
        << "broken/truncated.msg" << Expected(nothing).msg().damage();
    QTest::newRow("broken: OLE2 signature, then garbage")
        << "broken/ole2-garbage.msg" << Expected(nothing).msg().damage();
    // Found by fuzzing: the reading library loses the directory entries it leaves out.
    QTest::newRow("broken: compound file whose directory holds stray entries")
        << "broken/ole2-lost-entries.msg" << Expected(nothing).msg().damage();
}

} // namespace

QString TestMessageLoader::fixture(const QString &name)
{
    // A name starts with its group folder, such as "single/html.eml"; an empty name gives the
    // folder of all groups.
    return QDir(TestEnvironment::dataDir()).filePath(QStringLiteral("mail/") + name);
}

void TestMessageLoader::loadsFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Expected>("expected");
    addSingleParts();
    addMultiparts();
    addCharsets();
    addHeaders();
    addOutlookFiles();
    addBrokenFiles();
}

void TestMessageLoader::loadsFixtures()
{
    QFETCH(QString, file);
    QFETCH(Expected, expected);

    MessageLoadResult result = MessageLoader::load(fixture(file));
    // The error is asked for only when there is one, because the text for a failed check may be
    // put together even if the check holds.
    QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().text()));
    const LoadedMessage message = result.takeMessage();
    QCOMPARE(message.format, expected.format);
    QCOMPARE(message.from, expected.from);
    QCOMPARE(message.subject, expected.subject);
    // A message without a readable date carries one fixed value, which is compared directly
    // instead of as text with an offset.
    if (expected.date.isEmpty())
        QCOMPARE(message.date, LoadedMessage::zeroDate());
    else
        QCOMPARE(isoWithOffset(message.date), expected.date);
    QCOMPARE(message.charset, expected.charset);
    QCOMPARE(message.transferEncoding, expected.transferEncoding);
    QCOMPARE(message.extension, expected.extension);
    QCOMPARE(message.stillEncoded, expected.stillEncoded);
    QCOMPARE(message.htmlLines, expected.htmlLines);
    // Only whether damage was reported is compared, not its wording.
    QCOMPARE(!message.damage.isEmpty(), expected.damaged);
    QCOMPARE(message.lines, expected.lines);
    QCOMPARE(message.rawLines.lines().size(), expected.rawLineCount);
    // value(0) gives a null text for an empty list instead of reading past its end, so rows
    // without raw lines need no case of their own.
    QCOMPARE(message.rawLines.lines().value(0), expected.firstRawLine);
    // An Outlook file has no source text to show, so its raw lines have to equal the text lines,
    // all of them and not just the first.
    if (message.format == LoadedMessage::Format::Msg)
        QCOMPARE(message.rawLines.lines(), message.lines);
}

void TestMessageLoader::keepsTheFileBytes()
{
    // This file is not valid UTF-8, so bytes rebuilt from decoded text would differ from those on
    // disk.
    const QString path = fixture(QStringLiteral("charset/8bit-koi8-r.eml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const MessageLoadResult result = MessageLoader::load(path);
    QVERIFY(result.ok());
    QCOMPARE(result.message().bytes, file.readAll());
}

void TestMessageLoader::unreadableFileIsAnError_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << fixture(QStringLiteral("single/no-such-file.eml"))
                                  << QStringLiteral("No such file or directory");
    QTest::newRow("a folder") << fixture(QStringLiteral("single"))
                              << QStringLiteral("Is a directory");
}

void TestMessageLoader::unreadableFileIsAnError()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    const MessageLoadResult result = MessageLoader::load(path);
    QVERIFY(!result.ok());
    QCOMPARE(result.error().path, path);
    QCOMPARE(result.error().reason, reason);
    // Both values go into one arg() call; with two calls in a row, a "%2" inside the path would be
    // replaced too.
    QCOMPARE(result.error().text(),
             QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

void TestMessageLoader::extension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::newRow("lower-cased") << "/mail/Order.EML"
                                 << ".eml";
    // Only the part after the last dot is taken, in lower case and with its dot.
    QTest::newRow("the last dot counts") << "order.backup.Msg"
                                         << ".msg";
    QTest::newRow("no dot") << "/mail/README"
                            << "";
    // The search must stop at the last slash, or the result would be ".d/readme".
    QTest::newRow("a dot in the folder only") << "/mail.d/README"
                                              << "";
    QTest::newRow("a dot at the end") << "order."
                                      << ".";
}

void TestMessageLoader::extension()
{
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QCOMPARE(MessageLoader::extensionOf(fileName), extension);
}

QStringList TestMessageLoader::allFixtures()
{
    QStringList files;
    const QDir root(fixture(QString()));
    // Goes exactly one level down: a file directly under the mail folder or deeper than a group is
    // not picked up.
    for (const QString &group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString &name : QDir(root.filePath(group)).entryList(QDir::Files))
            files.append(group + QLatin1Char('/') + name);
    }
    return files;
}

void TestMessageLoader::damagedFilesLoadWithoutHarm_data()
{
    QTest::addColumn<QString>("file");
    // The path within the mail folder is both the name of the row and its value, so a failure
    // names the fixture.
    for (const QString &file : allFixtures())
        QTest::newRow(qPrintable(file)) << file;
}

// Every fixture cut off at many points, and with bytes overwritten: each loads (under the
// sanitizers: without an invalid access or a leak), and its bytes are kept whole.
void TestMessageLoader::damagedFilesLoadWithoutHarm()
{
    QFETCH(QString, file);
    QFile input(fixture(file));
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();
    // Gives about 40 points per file: 1000 bytes make steps of 25, from 0 to 975. Below 40 bytes
    // the division gives 0, and the lower bound of 1 keeps the loop from standing still. An empty
    // file gets no round at all.
    const qsizetype step = std::max<qsizetype>(1, bytes.size() / 40);
    for (qsizetype cut = 0; cut < bytes.size(); cut += step) {
        // The first round cuts at 0 and so loads empty input under the fixture's name.
        const QByteArray prefix = bytes.first(cut);
        QCOMPARE(MessageLoader::fromBytes(prefix, file).bytes, prefix);
        QByteArray overwritten = bytes;
        // XOR with a value other than 0 changes the byte whatever it was. Each round starts from
        // the whole file again, so just one byte is wrong at a time.
        overwritten[cut] = char(overwritten[cut] ^ 0xA5);
        QCOMPARE(MessageLoader::fromBytes(overwritten, file).bytes, overwritten);
    }
}

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TestMessageLoader)
#include "tst_messageloader.moc"
