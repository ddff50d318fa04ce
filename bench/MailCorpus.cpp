/*
 * Builds mail messages as raw bytes from a seeded random sequence. A call to next() raises the
 * message number, draws a kind and lets one builder make the body parts, wrap them in a header
 * block and return the whole message; writeFiles() stores a run of them on disk. The builders
 * share the random state and the message number, from which order numbers and many product names
 * come. Because each draw moves the state on, adding, dropping or reordering a single draw changes
 * the rest of the sequence.
 */
#include "MailCorpus.h"

#include <cstdlib>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace {

// Bytes from 0x80 up and the equals sign become an escape of three characters, so the UTF-8 bytes
// C3 BC of "ü" turn into =C3=BC. Line ends pass through unchanged and start the column count
// again.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    int column = 0;
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 would compare as negative and miss the test
        // against 0x80.
        const auto byte = static_cast<unsigned char>(c);
        QByteArray piece;
        if (c == '\r' || c == '\n') {
            out += c;
            column = 0;
            continue;
        }
        if (byte >= 0x80 || c == '=')
            piece = '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else
            piece = QByteArray(1, c);
        // Breaks before the piece that would pass column 75, which leaves room for the "=" of the
        // soft break within 76 characters. An escape is never split: at column 73 its three
        // characters would reach 76, so it moves to the next line as a whole.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

// Each line of 76 characters carries 57 bytes of data. 100 bytes encode to 136 characters, giving
// lines of 76 and 60, both ended by CRLF; empty data gives an empty result.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + "\r\n";
    return out;
}

// The indexes into this table are written as a remainder of 5, so the number of entries and that
// divisor must change together.
const char *const kProducts[] = {"Super Tool Pro", "Disk Cleaner 5", "Photo Studio Home",
                                 "Backup Master", "Mail Sorter Business"};

} // namespace

// The state moves by a fixed step with unsigned wraparound, and only the returned copy is mixed.
// All randomness of the corpus comes from here.
std::uint64_t MailCorpus::random()
{
    // splitmix64: small, fast, and the same everywhere.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Needs high >= low; high == low - 1 would make the divisor zero. For 1 to 28 the remainder is 0
// to 27, and adding low shifts it into range. One draw is used even when both ends are equal.
int MailCorpus::between(int low, int high)
{
    return low + int(random() % std::uint64_t(high - low + 1));
}

// Uses one draw. The list must not be empty, since its size is the divisor.
QByteArray MailCorpus::pick(std::initializer_list<const char *> choices)
{
    return QByteArray(*(choices.begin() + random() % choices.size()));
}

QByteArray MailCorpus::date()
{
    // One random draw per statement: the order of evaluation inside an expression is the
    // compiler's choice, and the corpus must not depend on it.
    const QByteArray day = QByteArray::number(between(1, 28));
    // Days stop at 28, so they exist in any month, and hours and minutes start at 10, so they have
    // two digits without padding. A result looks like "7 Mar 2024 14:35:00 +0100".
    const QByteArray month = pick({"Jan", "Mar", "May", "Jul", "Sep", "Nov"});
    const QByteArray hour = QByteArray::number(between(10, 23));
    const QByteArray minute = QByteArray::number(between(10, 59));
    const QByteArray zone = pick({"+0000", "-0500", "+0100", "+0300", "-0800", "+0530"});
    return day + ' ' + month + " 2024 " + hour + ':' + minute + ":00 " + zone;
}

// Received lines, a DKIM signature, the Message-ID and the Date of delivered mail.
QByteArray MailCorpus::transportHeaders(const QByteArray &host, const QByteArray &date)
{
    QByteArray h;
    for (int i = 0; i < 3; ++i) {
        const QByteArray address = QByteArray::number(between(1, 254));
        const QByteArray id = QByteArray::number(random(), 36);
        // The tab after a CRLF marks a folded header line; without it the rest would be read as a
        // new header.
        h += "Received: from " + host + " (" + host + " [192.0.2." + address +
             "])\r\n\tby mx.example.test with ESMTPS id " + id +
             "\r\n\tfor <orders@example.test>; " + date + "\r\n";
    }
    const QByteArray bodyHash = QByteArray::number(random(), 36);
    // Only the shape of a signature is made here: the body hash is a random number in base 36 and
    // the signature itself a run of one letter, neither computed from the message.
    h += "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=shop.example; s=s1;\r\n"
         "\th=from:to:subject:date:message-id; bh=" +
         bodyHash + "=;\r\n\tb=" + QByteArray(120, 'A') + "\r\n";
    const QByteArray messageId = QByteArray::number(random(), 36);
    h += "Message-ID: <" + messageId + "@" + host + ">\r\n";
    const QByteArray weekday = pick({"Mon", "Tue", "Wed", "Thu", "Fri"});
    h += "Date: " + weekday + ", " + date + "\r\n";
    return h;
}

// The content headers passed in must end with CRLF. The CRLF added after them then forms the empty
// line that closes the header block, so callers can append the body directly.
QByteArray MailCorpus::headers(const QByteArray &contentHeaders)
{
    const QByteArray when = date();
    const QByteArray host = pick({"mx1.shop.example", "mail.reseller.example", "out.pay.example"});
    QByteArray h = transportHeaders(host, when);
    const bool encodedSender = random() % 4 == 0;
    h += encodedSender ? "From: =?utf-8?B?0JzQsNCz0LDQt9C40L0=?= <sales@shop.example>\r\n"
                       : "From: \"Shop Orders\" <orders@" + host + ">\r\n";
    h += "To: orders@example.test\r\n";
    const bool encodedSubject = random() % 5 == 0;
    h += encodedSubject ? QByteArray("Subject: =?utf-8?Q?[NEW]_Bestellung_f=C3=BCr?= Order ")
                        : QByteArray("Subject: [NEW] Order No. ");
    // Number and product both follow from the message number: message 7 gets order 100007 and the
    // product at index 2.
    h += QByteArray::number(100000 + m_number) + " \"" + kProducts[m_number % 5] + "\"\r\n";
    h += "MIME-Version: 1.0\r\nX-Mailer: Shop Mailer 4.2\r\n" + contentHeaders + "\r\n";
    return h;
}

QByteArray MailCorpus::headers(const QByteArray &contentHeaders, const QByteArray &from,
                               const QByteArray &subject)
{
    const QByteArray when = date();
    QByteArray h = transportHeaders(from.mid(from.indexOf('@') + 1).chopped(1), when);
    h += "From: " + from + "\r\nTo: orders@example.test\r\nSubject: " + subject + "\r\n";
    h += "MIME-Version: 1.0\r\n" + contentHeaders + "\r\n";
    return h;
}

// The greeting comes on top of the requested count. Six kinds of line repeat in turn, and some of
// them draw a number, so the count also decides how far the random state moves.
QByteArray MailCorpus::orderLines(int count)
{
    QByteArray text = "Thank you for your order!\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        switch (i % 6) {
        case 0:
            text += "Order No.: " + QByteArray::number(100000 + m_number) + "\r\n";
            break;
        case 1:
            // Product lines fall on i = 1, 7, 13, which select the products 1, 2, 3: the cycles of
            // six lines and five products shift against each other.
            text += "Product: " + QByteArray(kProducts[i % 5]) + ", Version " +
                    QByteArray::number(between(1, 9)) + ".0\r\n";
            break;
        case 2:
            text += "Quantity: " + QByteArray::number(between(1, 5)) + "\r\n";
            break;
        case 3:
            text += "Total amount  =  " + QByteArray::number(between(10, 999)) + ".00 EUR\r\n";
            break;
        case 4:
            // These names put non-ASCII UTF-8 bytes into the text, which gives the
            // quoted-printable encoder something to escape.
            text += "Customer: Jürgen Müller, Große Straße " + QByteArray::number(i) +
                    ", 10115 Berlin\r\n";
            break;
        default:
            text += "Please keep this message for your records. Registration key follows in a "
                    "separate message.\r\n";
        }
    }
    return text;
}

// Uses one draw per row, for the price; the item number and product follow from the row index.
QByteArray MailCorpus::htmlBody(int rows)
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"><style>td{padding:4px}</style></head>"
                      "\r\n<body><table>\r\n";
    for (int i = 0; i < rows; ++i)
        html += "<tr><td>Item " + QByteArray::number(i) + "</td><td>" + kProducts[i % 5] +
                "</td><td>" + QByteArray::number(between(10, 99)) + ".00&nbsp;EUR</td></tr>\r\n";
    return html + "</table></body></html>\r\n";
}

// Returns a whole body part, with its own headers, empty line and encoded data, but without
// boundary lines, which the caller adds.
QByteArray MailCorpus::pdfAttachment()
{
    QByteArray pdf = "%PDF-1.4\n";
    // The size counts bytes before base64, which makes the part in the message over a third
    // larger. With a fixed padding no size is drawn.
    const int size = m_padding > 0 ? m_padding : between(20, 60) * 1024;
    pdf.reserve(size);
    // Grows by 8 bytes at a time after the 9-byte first line, so it can pass the wanted size by up
    // to 7 bytes: 20480 ends at 20481.
    while (pdf.size() < size) {
        const std::uint64_t bits = random();
        pdf.append(reinterpret_cast<const char *>(&bits), sizeof bits);
    }
    return "Content-Type: application/pdf; name=\"invoice.pdf\"\r\n"
           "Content-Disposition: attachment; filename=\"invoice.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(pdf);
}

QByteArray MailCorpus::plainText()
{
    const bool qp = random() % 2;
    // The body is made before the headers and in its own statement, because both draw random
    // numbers and their order must stay fixed.
    const QByteArray body = orderLines(between(30, 120));
    const QByteArray head = headers(QByteArray("Content-Type: text/plain; charset=utf-8\r\n"
                                               "Content-Transfer-Encoding: ") +
                                    (qp ? "quoted-printable" : "8bit") + "\r\n");
    return head + (qp ? quotedPrintable(body) : body);
}

QByteArray MailCorpus::alternative()
{
    // The parts are finished before the joining expression below, in which headers() is the only
    // call that still draws.
    const QByteArray text = quotedPrintable(orderLines(between(20, 60)));
    const QByteArray html = quotedPrintable(htmlBody(between(5, 30)));
    return headers("Content-Type: multipart/alternative; boundary=\"alt\"\r\n") +
           "--alt\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
           text +
           "\r\n--alt\r\nContent-Type: text/html; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
           html + "\r\n--alt--\r\n";
}

// The alternative part sits inside the mixed one. They need different boundaries, or the end of
// the inner part would also match the outer one.
QByteArray MailCorpus::mixedWithInvoice()
{
    const QByteArray text = orderLines(between(20, 40));
    const QByteArray html = htmlBody(between(5, 20));
    const QByteArray invoice = pdfAttachment();
    return headers("Content-Type: multipart/mixed; boundary=\"mix\"\r\n") +
           "This is a multi-part message in MIME format.\r\n\r\n--mix\r\n"
           "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
           "--alt\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           text + "\r\n--alt\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html +
           "\r\n--alt--\r\n\r\n--mix\r\n" + invoice + "\r\n--mix--\r\n";
}

QByteArray MailCorpus::russianText()
{
    QString text;
    const int lines = between(20, 60);
    for (int i = 0; i < lines; ++i) {
        // Quantity and total are drawn in separate statements, so their order does not depend on
        // how the chain of arg() calls is evaluated.
        const int quantity = between(1, 5);
        const int total = between(100, 9999);
        text += QStringLiteral("Заказ № %1: программа «%2», количество %3, итого %4 руб.\r\n")
                    .arg(100000 + m_number)
                    .arg(QString::fromLatin1(kProducts[i % 5]))
                    .arg(quantity)
                    .arg(total);
    }
    // This one choice sets both the encoder and the charset named in the header, which must agree
    // for a reader to decode the text.
    const bool koi8 = random() % 2;
    const QByteArray bytes = QStringEncoder(koi8 ? "KOI8-R" : "windows-1251").encode(text);
    const QByteArray encoding = pick({"quoted-printable", "base64", "8bit"});
    // Encoding works on the bytes of the code page, not on UTF-8, and the name picked above goes
    // into the header as it is.
    const QByteArray body = encoding == "base64" ? base64Lines(bytes)
                            : encoding == "8bit" ? bytes
                                                 : quotedPrintable(bytes);
    return headers(
               "Content-Type: text/plain; charset=" + QByteArray(koi8 ? "koi8-r" : "windows-1251") +
               "\r\nContent-Transfer-Encoding: " + encoding + "\r\n") +
           body;
}

QByteArray MailCorpus::htmlOnly()
{
    // The equals signs of the HTML attributes get escaped too: charset="utf-8" is sent as
    // charset=3D"utf-8".
    const QByteArray html = quotedPrintable(htmlBody(between(10, 60)));
    return headers("Content-Type: text/html; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n") +
           html;
}

QByteArray MailCorpus::textWithAttachment()
{
    // Body and attachment come from the same generator and have the same media type; only the file
    // name and the disposition tell them apart.
    const QByteArray text = orderLines(between(10, 30));
    const QByteArray attachment = orderLines(between(5, 15));
    return headers("Content-Type: multipart/mixed; boundary=\"mix\"\r\n") +
           "--mix\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text +
           "\r\n--mix\r\nContent-Type: text/plain; name=\"license.txt\"\r\n"
           "Content-Disposition: attachment; filename=\"license.txt\"\r\n\r\n" +
           attachment + "\r\n--mix--\r\n";
}

// The flag changes only the transfer encoding and its header, not the draws, so either value moves
// the random state equally.
QByteArray MailCorpus::resellerNotification(bool base64)
{
    const QByteArray number = QByteArray::number(4000000 + m_number);
    const QByteArray product = kProducts[m_number % 5];
    const int reseller = between(0, 2);
    QByteArray from, subject, lines;
    if (reseller == 0) {
        from = "Avangate <orders@avangate.com>";
        // Only this branch draws once more. The sequence still repeats, because the branch itself
        // follows from the seed.
        const bool refund = random() % 10 == 0;
        subject = refund ? "Order " + number + " refunded - " + product
                         : "[NEW] Order " + number + " - " + product;
        lines = "Avangate reference: " + number + "\r\n";
    } else if (reseller == 1) {
        from = "\"ShareIt Order Processing\" <processing@shareit.com>";
        subject = "Order No. " + number + " - \"" + product + "\"";
        lines = "ShareIt Ref.No. " + number + "\r\nNet discount  =  0.00 EUR\r\n";
    } else {
        from = "PayPro Global <sales@payproglobal.com>";
        subject = "New order " + number + " for " + product;
        lines = "Order ID: " + number + "\r\nPayment method: Credit card\r\n";
    }
    // The message holds two order numbers: the lines above use 4000000 plus the message number,
    // the common text 100000 plus it. Message 7 shows 4000007 and 100007.
    const QByteArray body = lines + orderLines(between(20, 60)) + "Country: Germany\r\n";
    return headers("Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: " +
                       QByteArray(base64 ? "base64" : "quoted-printable") + "\r\n",
                   from, subject) +
           (base64 ? base64Lines(body) : quotedPrintable(body));
}

QByteArray MailCorpus::russianHtml()
{
    // Selects everything that must fit together: the wording, the code page, the charset header,
    // the sender and the number range of the subject.
    const bool allSoft = random() % 2;
    const int rows = between(10, 40);
    // Drawn ahead of the text, which leaves a single draw inside each arg() chain below.
    const int copies = between(1, 3);
    QString html = QStringLiteral("<html><body>\r\n<p>Здравствуйте!</p>\r\n");
    if (allSoft) {
        html += QStringLiteral("<p><b>Программа:</b> %1 3.1, лицензия (для юридических лиц) - %2 "
                               "шт. Способ оплаты: Банковская карта</p>\r\n"
                               "<p>Оплачено на сумму: %3 руб.</p>\r\n"
                               "<p>ФИО: Смирнова Анна Телефон: +7 812 555-01-23</p>\r\n"
                               "<p>E-mail: <a href=\"mailto:anna@example.ru\">anna@example.ru</a>"
                               "</p>\r\n<p>Ваш серийный номер: QRV-1111<br/>QRV-2222<br/></p>\r\n")
                    .arg(QLatin1String(kProducts[m_number % 5]))
                    .arg(copies)
                    .arg(between(1000, 9999));
    } else {
        html += QStringLiteral("<p>Номер заказа : %1</p>\r\n<p>Товар : %2 (программа для разбора "
                               "почтовых писем)</p>\r\n<p>Количество : %3</p>\r\n"
                               "<p>Итого к оплате : %4 руб.</p>\r\n")
                    .arg(500000 + m_number)
                    .arg(QLatin1String(kProducts[m_number % 5]))
                    .arg(copies)
                    .arg(between(1000, 9999));
    }
    // Filler rows after the order data; they vary the length of the message and use no draws.
    for (int i = 0; i < rows; ++i)
        html += QStringLiteral("<tr><td>Строка %1</td><td>%2</td></tr>\r\n")
                    .arg(i)
                    .arg(QLatin1String(kProducts[i % 5]));
    html += QStringLiteral("</body></html>\r\n");
    const QByteArray bytes = QStringEncoder(allSoft ? "windows-1251" : "KOI8-R").encode(html);
    if (allSoft)
        return headers("Content-Type: text/html; charset=windows-1251\r\n",
                       "\"Allsoft.ru\" <sales@allsoft.ru>",
                       "Order " + QByteArray::number(7000000 + m_number)) +
               bytes;
    return headers("Content-Type: text/html; charset=koi8-r\r\nContent-Transfer-Encoding: 8bit\r\n",
                   "Softkey <admin@softkey.ru>", "Order " + QByteArray::number(500000 + m_number)) +
           bytes;
}

QByteArray MailCorpus::nextForLoading()
{
    // The limits are cumulative: 0 to 34 is plain text, 35 to 59 alternative, and so on, so a
    // share is the difference between neighbouring limits. Changing one limit shifts the share of
    // the next kind as well.
    const int kind = between(0, 99);
    if (kind < 35)
        return plainText();
    if (kind < 60)
        return alternative();
    if (kind < 75)
        return mixedWithInvoice();
    if (kind < 85)
        return russianText();
    if (kind < 95)
        return htmlOnly();
    return textWithAttachment();
}

QByteArray MailCorpus::nextForParsing()
{
    const int kind = between(0, 99);
    // Values 0 to 24 give quoted-printable and 25 to 34 base64, which splits this group 25 to 10.
    if (kind < 35)
        return resellerNotification(kind >= 25);
    if (kind < 50)
        return alternative();
    if (kind < 65)
        return mixedWithInvoice();
    if (kind < 75)
        return russianHtml();
    if (kind < 90)
        return plainText();
    if (kind < 95)
        return russianText();
    return textWithAttachment();
}

QByteArray MailCorpus::next()
{
    // Raised before the message is built, so the first message has number 1 and its builders all
    // see the same value.
    ++m_number;
    // Padding overrides the mix and skips the draw of a kind, so setting it between messages
    // changes what follows.
    if (m_padding > 0)
        return mixedWithInvoice();
    return m_mix == Mix::Loading ? nextForLoading() : nextForParsing();
}

// File numbers start at 0 in each call while the message sequence goes on, so a second call with
// the same folder overwrites the earlier files. The folder must already exist, and the size
// pointer must not be null.
QStringList MailCorpus::writeFiles(const QString &folder, int count, qint64 *bytes)
{
    QStringList files;
    *bytes = 0;
    for (int i = 0; i < count; ++i) {
        // Pads to five digits, so 7 becomes mail-00007.eml; longer numbers are not cut.
        const QString path =
            QDir(folder).filePath(QStringLiteral("mail-%1.eml").arg(i, 5, 10, QLatin1Char('0')));
        const QByteArray message = next();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
            std::exit(1);
        *bytes += message.size();
        files.append(path);
    }
    return files;
}
