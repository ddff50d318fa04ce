// Writes the Outlook fixtures of tests/data/mail/msg/ into the folder given as argument:
//   cmake --build build --target make_msg_fixtures && build/bin/make_msg_fixtures
//   tests/data/mail/msg
#include "MsgFileBuilder.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace {

namespace P = MsgPropertyTags;

// Encodes text into the windows-1251 bytes that `string8` properties store, one byte for each
// Cyrillic letter, where `unicode` properties take the QString itself.
QByteArray cp1251(const QString &text)
{
    return QStringEncoder("windows-1251").encode(text);
}

// Three lines, the last with its own CRLF. The loader test expects exactly three lines from it, so
// the final break must not turn into an empty fourth line.
const QString kRussianBody = QStringLiteral("Заказ: 1001\r\nПокупатель: Иван Петров\r\n"
                                            "Итого: 250 руб.\r\n");

// The submit time and the Date header differ by five seconds on purpose of telling them apart:
// 14:30:00 UTC here, 14:30:05 in the headers. The loader test expects 15:30:00+01:00, so the
// property has to win. The charset and transfer encoding it expects, utf-8 and quoted-printable,
// stand only in the transport headers; the body property itself holds plain text.
QByteArray unicodeMessage()
{
    return MsgFileBuilder()
        .unicode(P::SenderAddressType, QStringLiteral("SMTP"))
        .unicode(P::SenderAddress, QStringLiteral("jane@example.test"))
        .unicode(P::Subject, QStringLiteral("Заказ № 1001 – Grüße"))
        .time(P::ClientSubmitTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC))
        .unicode(P::TransportHeaders,
                 QStringLiteral("Received: from mail.example.test\r\n"
                                "From: Jane Doe <jane@example.test>\r\n"
                                "Date: Tue, 05 Mar 2024 14:30:05 +0000\r\n"
                                "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n"))
        .unicode(P::Body, QStringLiteral("Order: 1001\r\nКлиент: Иван\r\nTotal: 25.00 EUR\r\n"))
        .build();
}

// The code page number has to match the charset that `cp1251` encodes with, or subject and body
// would be read as other letters. Without transport headers there is no charset name to report,
// and the loader test expects an empty one.
QByteArray eightBitMessage()
{
    return MsgFileBuilder()
        .integer(P::MessageCodePage, 1251)
        .string8(P::SenderSmtpAddress, "orders@shop.example")
        .string8(P::Subject, cp1251(QStringLiteral("Заказ 1001")))
        .time(P::ClientSubmitTime, QDateTime(QDate(2024, 7, 14), QTime(16, 15), Qt::UTC))
        .string8(P::Body, cp1251(kRussianBody))
        .build();
}

// Has no plain body, so the lines must come from the HTML bytes; 65001 is the Windows code page
// number of UTF-8 and belongs to `toUtf8()`. No time is set either, and the test expects the zero
// date.
QByteArray htmlOnlyMessage()
{
    return MsgFileBuilder()
        .unicode(P::SenderSmtpAddress, QStringLiteral("news@example.test"))
        .unicode(P::Subject, QStringLiteral("HTML only"))
        .integer(P::InternetCodePage, 65001)
        .binary(P::HtmlBody,
                QStringLiteral("<html><body>\r\n<p>Grüße: 1001</p>\r\n</body></html>").toUtf8())
        .build();
}

QByteArray exchangeSenderMessage()
{
    return MsgFileBuilder()
        .unicode(P::SenderAddressType, QStringLiteral("EX"))
        .unicode(
            P::SenderAddress,
            QStringLiteral("/O=EXAMPLE/OU=EXCHANGE ADMINISTRATIVE GROUP/CN=RECIPIENTS/CN=JANE"))
        .unicode(P::Subject, QStringLiteral("Order 1002"))
        .unicode(P::TransportHeaders,
                 QStringLiteral("Microsoft Mail Internet Headers Version 2.0\r\n"
                                "Received: from mail.example.test\r\n"
                                "From: \"Doe, Jane\" <jane.doe@example.test>\r\n"
                                "Date: Sun, 14 Jul 2024 09:15:00 -0700\r\n"
                                "Content-Type: multipart/alternative;\r\n"
                                "\tboundary=\"b1\"\r\n\r\n"))
        .unicode(P::Body, QStringLiteral("Order: 1002"))
        .build();
}

// A saved draft: neither a submit time nor transport headers, only the delivery time.
QByteArray deliveryTimeOnlyMessage()
{
    return MsgFileBuilder()
        .unicode(P::SenderSmtpAddress, QStringLiteral("jane@example.test"))
        .unicode(P::Subject, QStringLiteral("Draft 1001"))
        .time(P::MessageDeliveryTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC))
        .unicode(P::Body, QStringLiteral("Order: 1001"))
        .build();
}

// Writes one fixture and reports whether all its bytes were accepted. WriteOnly empties an
// existing file first, so a second run replaces the fixtures. The folder must exist, as QFile
// creates none.
bool write(const QDir &folder, const char *name, const QByteArray &bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "%s: %s\n", name, qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exit code 2 stands for a wrong call, 1 for a fixture that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_msg_fixtures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The && chain stops at the first failure: later messages are not even built, while files
    // written before it stay in the folder. The last entry has the content of unicode.msg under an
    // .eml name, so that a loader going by the file name would misread it.
    const bool written = write(folder, "unicode.msg", unicodeMessage()) &&
                         write(folder, "ansi-windows-1251.msg", eightBitMessage()) &&
                         write(folder, "html-only.msg", htmlOnlyMessage()) &&
                         write(folder, "exchange-sender.msg", exchangeSenderMessage()) &&
                         write(folder, "delivery-time-only.msg", deliveryTimeOnlyMessage()) &&
                         write(folder, "ole2-named.eml", unicodeMessage());
    return written ? 0 : 1;
}
