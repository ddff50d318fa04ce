/*
 * Tests the separate steps a reseller message goes through: finding the reseller from the sender,
 * decoding the raw bytes again in another code page, skipping by subject, and taking order fields
 * and extra cells from subject and date. Each step is called directly on hand-made input, and
 * almost all of them are driven by a table of rows. The steps depend on each other in the rows as
 * well: a reply passes the subject filter but yields no order fields, so its cells come out empty.
 * Many rows differ only in letter case, because most comparisons here are exact.
 */
#include "resellers/CodePageReread.h"
#include "resellers/ResellerCells.h"
#include "resellers/ResellerTag.h"
#include "resellers/SubjectFilter.h"
#include "resellers/SubjectOrderFields.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QByteArray encoded(const char *codePage, const QString &text)
{
    // Encoding is lazy and turns into bytes through the return type, while the encoder still
    // exists.
    QStringEncoder encoder(codePage);
    return encoder.encode(text);
}

LoadedMessage message(const QString &charset, const QString &encoding, const QByteArray &bytes)
{
    LoadedMessage message;
    message.charset = charset;
    message.transferEncoding = encoding;
    message.bytes = bytes;
    // This marker occurs in none of the test bytes, so finding it afterwards proves that no
    // re-read replaced the lines.
    message.lines = QStringList{u"decoded by the reader"_s};
    return message;
}

// Two headers, the empty separator line and one body line, with Cyrillic in both parts, so a
// re-read that handled only the body would be noticed.
const QString RussianMail =
    u"From: admin@softkey.example\r\nSubject: Заказ\r\n\r\nВаш заказ 5 от 01.02.2024\r\n"_s;
} // namespace

class TestResellerSteps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tag_data();
    void tag();
    void applicableRereads_data();
    void applicableRereads();
    void reread_data();
    void reread();
    void outlookFilesAreNotReread();
    void subjectFilter_data();
    void subjectFilter();
    void subjectFields_data();
    void subjectFields();
    void cells_data();
    void cells();
};

void TestResellerSteps::tag_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("text");
    QTest::newRow("exact address")
        << u"orders@avangate.example"_s << Reseller::Avangate << u"Avangate"_s;
    // The table's address only has to be contained in the sender, so extra characters in front do
    // not prevent a match.
    QTest::newRow("more characters before the at sign")
        << u"xorders@avangate.example"_s << Reseller::Avangate << u"Avangate"_s;
    QTest::newRow("letter case differs")
        << u"Orders@avangate.example"_s << Reseller::None << u"Orders@avangate.example"_s;
    // Without a match the tag's text is the sender itself, so an unknown sender still has a
    // readable tag.
    QTest::newRow("unknown sender")
        << u"john@example.org"_s << Reseller::None << u"john@example.org"_s;
    QTest::newRow("no sender") << QString() << Reseller::None << QString();
    QTest::newRow("first matching row wins")
        << u"sales@allsoft.example"_s << Reseller::AllSoft << u"AllSoft"_s;
    QTest::newRow("later row matches")
        << u"admin@allsoft.example"_s << Reseller::SoftKey << u"SoftKey"_s;
    QTest::newRow("ShareIt") << u"authors@shareit.example"_s << Reseller::Shareit << u"Shareit"_s;
}

void TestResellerSteps::tag()
{
    QFETCH(QString, sender);
    QFETCH(Reseller, reseller);
    QFETCH(QString, text);
    const ResellerData data({{u"orders@avangate.example"_s, Reseller::Avangate},
                             {u"authors@shareit.example"_s, Reseller::Shareit},
                             {u"sales@allsoft.example"_s, Reseller::AllSoft},
                             {u"allsoft.example"_s, Reseller::SoftKey}},
                            {}, {}, {}, {});
    const ResellerTag tag = ResellerTag::forSender(data, sender);
    QCOMPARE(tag.reseller(), reseller);
    QCOMPARE(tag.text(), text);
}

void TestResellerSteps::applicableRereads_data()
{
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("expected");
    const auto A = Reseller::AllSoft;
    const auto K = Reseller::SoftKey;
    const QStringList cp1251{u"windows-1251"_s};
    const QStringList utf8{u"UTF-8"_s};
    const QStringList koi8r{u"KOI8-R"_s};
    // For AllSoft the missing transfer encoding decides, not the charset: the next row has no
    // charset and gives the same result, and "8bit" turns the re-read off.
    QTest::newRow("AllSoft without transfer encoding")
        << A << u"windows-1251"_s << QString() << cp1251;
    QTest::newRow("AllSoft without charset or encoding") << A << QString() << QString() << cp1251;
    QTest::newRow("AllSoft sent as 8bit") << A << u"windows-1251"_s << u"8bit"_s << QStringList();
    QTest::newRow("SoftKey windows-1251 as 8bit") << K << u"windows-1251"_s << u"8bit"_s << cp1251;
    // The charset rules differ in strictness: windows-1251 is accepted with a capital W, whereas
    // utf-8 and koi8-r count only in small letters.
    QTest::newRow("SoftKey Windows-1251 with a capital")
        << K << u"Windows-1251"_s << u"8bit"_s << cp1251;
    QTest::newRow("SoftKey windows-1251 quoted-printable")
        << K << u"windows-1251"_s << u"quoted-printable"_s << QStringList();
    // The encoding is compared with letter case, so this spelling does not block the re-read as
    // "quoted-printable" does in the row above.
    QTest::newRow("SoftKey windows-1251 Quoted-Printable in capitals")
        << K << u"windows-1251"_s << u"Quoted-Printable"_s << cp1251;
    // Base64 does not hold back the UTF-8 re-read, though it does for koi8-r two rows below.
    QTest::newRow("SoftKey utf-8") << K << u"utf-8"_s << u"base64"_s << utf8;
    QTest::newRow("SoftKey UTF-8 in capitals") << K << u"UTF-8"_s << u"8bit"_s << QStringList();
    QTest::newRow("SoftKey koi8-r as base64") << K << u"koi8-r"_s << u"base64"_s << QStringList();
    QTest::newRow("SoftKey koi8-r as 8bit") << K << u"koi8-r"_s << u"8bit"_s << koi8r;
    QTest::newRow("SoftKey koi8-r without encoding") << K << u"koi8-r"_s << QString() << koi8r;
    QTest::newRow("SoftKey KOI8-R in capitals") << K << u"KOI8-R"_s << u"8bit"_s << QStringList();
    QTest::newRow("SoftKey without charset") << K << QString() << QString() << QStringList();
    // The charset is searched for each name, so one value can call for two re-reads. Their order
    // counts, because reread_data() expects the last one to determine the lines.
    QTest::newRow("charset naming two code pages")
        << K << u"windows-1251,utf-8"_s << QString() << (cp1251 + utf8);
    QTest::newRow("Shareit") << Reseller::Shareit << u"windows-1251"_s << QString()
                             << QStringList();
    QTest::newRow("other sender") << Reseller::None << u"koi8-r"_s << QString() << QStringList();
}

void TestResellerSteps::applicableRereads()
{
    QFETCH(Reseller, reseller);
    QFETCH(QString, charset);
    QFETCH(QString, encoding);
    QFETCH(QStringList, expected);
    QStringList names;
    // Empty bytes are enough, since the choice rests on reseller, charset and encoding alone.
    for (CodePage codePage : CodePageReread::applicable(reseller, message(charset, encoding, {})))
        names << QString::fromLatin1(CodePageText::name(codePage));
    QCOMPARE(names, expected);
}

void TestResellerSteps::reread_data()
{
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QStringList russianLines = RussianMail.split(u"\r\n"_s, Qt::SkipEmptyParts);
    QStringList withBlank = russianLines;
    // Splitting with SkipEmptyParts drops the empty line between headers and body as well as the
    // empty piece after the last line break. Only the first belongs in the result, so it is put
    // back at index 2, after From and Subject, which makes four lines.
    withBlank.insert(2, QString());
    QTest::newRow("AllSoft windows-1251, headers included")
        << Reseller::AllSoft << u"windows-1251"_s << QString()
        << encoded("windows-1251", RussianMail) << withBlank;
    QTest::newRow("SoftKey KOI8-R") << Reseller::SoftKey << u"koi8-r"_s << u"8bit"_s
                                    << encoded("KOI8-R", RussianMail) << withBlank;
    // The mark must not survive as an invisible character at the start of the "From:" line.
    QTest::newRow("SoftKey UTF-8 with a byte-order mark")
        << Reseller::SoftKey << u"utf-8"_s << u"8bit"_s
        << QByteArray("\xEF\xBB\xBF" + RussianMail.toUtf8()) << withBlank;
    // A failed decoding empties the lines; it does not bring back what the reader had decoded.
    QTest::newRow("SoftKey UTF-8 that is not UTF-8 gives no lines")
        << Reseller::SoftKey << u"utf-8"_s << u"8bit"_s << encoded("windows-1251", RussianMail)
        << QStringList();
    // Both re-reads start from the raw bytes. The first would succeed, but the UTF-8 one follows,
    // fails on the same bytes and leaves its empty result.
    QTest::newRow("last applicable re-read stays")
        << Reseller::SoftKey << u"windows-1251,utf-8"_s << u"8bit"_s
        << encoded("windows-1251", RussianMail) << QStringList();
    // Re-reading changes the code page only: "=20" stays as it is and the soft line break after
    // "John" is not joined. Lines may end in CR LF or in LF alone.
    QTest::newRow("quoted-printable left encoded")
        << Reseller::AllSoft << QString() << QString() << QByteArray("Name:=20John=\r\nny\n")
        << QStringList{u"Name:=20John="_s, u"ny"_s};
    QTest::newRow("no re-read keeps the reader's lines")
        << Reseller::SoftKey << u"koi8-r"_s << u"base64"_s << encoded("KOI8-R", RussianMail)
        << QStringList{u"decoded by the reader"_s};
}

void TestResellerSteps::reread()
{
    QFETCH(Reseller, reseller);
    QFETCH(QString, charset);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    LoadedMessage loaded = message(charset, encoding, bytes);
    // No value means no error to report, and that holds even for the rows whose decoding gives no
    // lines.
    QCOMPARE(CodePageReread::apply(reseller, loaded), std::nullopt);
    QCOMPARE(loaded.lines, expected);
}

void TestResellerSteps::outlookFilesAreNotReread()
{
    LoadedMessage loaded =
        message(QString(), QString(), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // AllSoft without charset or encoding would normally be read again as windows-1251, so the
    // format is the only thing that keeps the lines here.
    loaded.format = LoadedMessage::Format::Msg;
    QCOMPARE(CodePageReread::apply(Reseller::AllSoft, loaded), std::nullopt);
    QCOMPARE(loaded.lines, QStringList{u"decoded by the reader"_s});
}

void TestResellerSteps::subjectFilter_data()
{
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("Avangate new order") << Reseller::Avangate << u"[NEW] Order 123"_s << false;
    // Blanks inside the brackets are tolerated, but NEW must be in capitals, as the row with
    // "[new]" shows.
    QTest::newRow("Avangate new order with blanks")
        << Reseller::Avangate << u"[ NEW ] Order 123"_s << false;
    QTest::newRow("Avangate refund") << Reseller::Avangate << u"Order 123 refunded"_s << true;
    QTest::newRow("Avangate marker in small letters")
        << Reseller::Avangate << u"[new] Order 1"_s << true;
    QTest::newRow("Shareit order number sign")
        << Reseller::Shareit << u"Order #123: Tool"_s << false;
    QTest::newRow("Shareit order No.") << Reseller::Shareit << u"Order No. 55"_s << false;
    // The order marker may stand anywhere in the subject for the filter. The order fields are
    // stricter and want it at the start.
    QTest::newRow("Shareit reply to an order") << Reseller::Shareit << u"Re: Order #123"_s << false;
    QTest::newRow("Shareit other mail") << Reseller::Shareit << u"Your payout of March"_s << true;
    QTest::newRow("Shareit order in capitals") << Reseller::Shareit << u"ORDER #1"_s << true;
    QTest::newRow("PayPro never skipped") << Reseller::PayPro << u"Refund"_s << false;
    QTest::newRow("other sender never skipped") << Reseller::None << QString() << false;
}

void TestResellerSteps::subjectFilter()
{
    QFETCH(Reseller, reseller);
    QFETCH(QString, subject);
    QFETCH(bool, skipped);
    QCOMPARE(SubjectFilter::skips(reseller, subject), skipped);
}

void TestResellerSteps::subjectFields_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("product");
    QTest::newRow("number before a dash")
        << u"Order No. 123456789 - Super Tool"_s << u"123456789"_s << QString();
    // The number runs to the next blank and is not trimmed further, so the colon belongs to it.
    QTest::newRow("number sign keeps the colon")
        << u"Order #123: Super Tool"_s << u"123:"_s << QString();
    QTest::newRow("quoted product title")
        << u"Order No. 55 - \"Quorvix Pro\""_s << u"55"_s << u"Quorvix Pro"_s;
    QTest::newRow("reply: not at the start") << u"Re: Order #123 \"X\""_s << QString() << QString();
    QTest::newRow("neither No. nor number sign") << u"Order 77 \"X\""_s << QString() << QString();
    // One blank after the marker is dropped. The second then ends the number at once, before 42 is
    // reached, and the result is empty.
    QTest::newRow("only one blank dropped") << u"Order #  42 x"_s << QString() << QString();
    // Repeated markers are all removed before the number is read: "No.No.7" leaves "7". The
    // product is the text between the first two quotes, so "B" is ignored.
    QTest::newRow("every No. removed, first title taken")
        << u"Order No.No.7 \"A\" \"B\""_s << u"7"_s << u"A"_s;
    // A title needs its closing quote; the number is read independently and is still found.
    QTest::newRow("one quote only") << u"Order # 9 \"Tool"_s << u"9"_s << QString();
    QTest::newRow("empty title") << u"Order No. 1 \"\""_s << u"1"_s << QString();
    QTest::newRow("nothing after the marker") << u"Order No."_s << QString() << QString();
    // The end of the subject ends the number just as a blank would.
    QTest::newRow("number without a blank after it") << u"Order #A-17"_s << u"A-17"_s << QString();
}

void TestResellerSteps::subjectFields()
{
    QFETCH(QString, subject);
    QFETCH(QString, number);
    QFETCH(QString, product);
    QCOMPARE(SubjectOrderFields::orderNumber(subject), number);
    QCOMPARE(SubjectOrderFields::productName(subject), product);
}

void TestResellerSteps::cells_data()
{
    QTest::addColumn<Reseller>("reseller");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QStringList>("expected");
    const QDateTime march(QDate(2024, 3, 5), QTime(10, 0));
    const QString title = u"Order No. 55 - \"Quorvix Pro\""_s;
    QTest::newRow("Shareit order")
        << Reseller::Shareit << title << march
        << QStringList{u"OrderDate 100 2024-03-05"_s, u"OrderNumber 100 55"_s,
                       u"ProductName 200 Quorvix Pro"_s};
    // A reply keeps all three cells, two of them with empty values, so the columns stay the same
    // for every Shareit message. The expected texts therefore end in a blank.
    QTest::newRow("Shareit reply has empty fields")
        << Reseller::Shareit << u"Re: Order #1"_s << march
        << QStringList{u"OrderDate 100 2024-03-05"_s, u"OrderNumber 100 "_s, u"ProductName 200 "_s};
    QTest::newRow("PayPro date only")
        << Reseller::PayPro << title << march << QStringList{u"OrderDate 100 2024-03-05"_s};
    QTest::newRow("AllSoft date only")
        << Reseller::AllSoft << title << march << QStringList{u"OrderDate 100 2024-03-05"_s};
    // The day is taken as it stands; the late time must not round it up to 1 January.
    QTest::newRow("just before midnight")
        << Reseller::AllSoft << QString() << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
        << QStringList{u"OrderDate 100 2024-12-31"_s};
    // An invalid date gives the same day as zeroDate() in the next row, so the cell is never
    // empty.
    QTest::newRow("unreadable date") << Reseller::PayPro << QString() << QDateTime()
                                     << QStringList{u"OrderDate 100 1899-12-30"_s};
    QTest::newRow("zero date") << Reseller::PayPro << QString() << LoadedMessage::zeroDate()
                               << QStringList{u"OrderDate 100 1899-12-30"_s};
    // These resellers get no extra cells at all, not even the date, although subject and date are
    // both usable.
    QTest::newRow("SoftKey none") << Reseller::SoftKey << title << march << QStringList();
    QTest::newRow("Avangate none") << Reseller::Avangate << title << march << QStringList();
    QTest::newRow("other sender none") << Reseller::None << title << march << QStringList();
}

void TestResellerSteps::cells()
{
    QFETCH(Reseller, reseller);
    QFETCH(QString, subject);
    QFETCH(QDateTime, date);
    QFETCH(QStringList, expected);
    QStringList cells;
    // Joins title, width and value into one text, so a single comparison covers all three along
    // with the order and number of cells.
    for (const ResellerCell &cell : ResellerCells::forMessage(reseller, subject, date))
        cells << cell.title + u' ' + QString::number(cell.width) + u' ' + cell.value;
    QCOMPARE(cells, expected);
}

QTEST_GUILESS_MAIN(TestResellerSteps)
#include "tst_resellersteps.moc"
