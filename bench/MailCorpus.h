#pragma once

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>

// A deterministic generator of realistic order-notification mail: the same seed gives the same
// messages, byte for byte, on every machine. The mix (by share of messages):
//  35 % plain text, quoted-printable or 8-bit UTF-8, 30 to 120 lines;
//  25 % multipart/alternative, text and HTML;
//  15 % multipart/mixed: text and HTML, then a PDF invoice of 20 to 60 KB in base64;
//  10 % Russian text in windows-1251 or KOI8-R, quoted-printable, base64 or 8-bit;
//  10 % HTML only;
//   5 % plain text with a small text attachment.
// Every message has the header block of delivered mail: Received lines, a DKIM signature,
// Message-ID, a Date in one of several time zones, a sender with a display name (sometimes
// RFC 2047 encoded) and a subject (sometimes encoded).
//
// The parsing mix is what a seller's order mailbox holds, senders included, so that the reseller
// steps run as in real use:
//  25 % English order notifications of the resellers (Avangate, ShareIt, PayPro), quoted-printable;
//  10 % the same in base64;
//  15 % multipart/alternative, text and HTML, from a shop;
//  15 % multipart/mixed with a PDF invoice of 20 to 60 KB in base64;
//  10 % Russian HTML order notifications: AllSoft in windows-1251 without a transfer encoding,
//       SoftKey in KOI8-R as 8bit (both read again in their code page);
//  15 % plain mail, quoted-printable or 8-bit UTF-8;
//   5 % Russian text in windows-1251 or KOI8-R, base64;
//   5 % plain text with a small text attachment.
class MailCorpus {
public:
    enum class Mix { Loading, Parsing };

    explicit MailCorpus(std::uint64_t seed, Mix mix = Mix::Loading) : m_state(seed), m_mix(mix) {}

    // With a size (bytes), every message is a text and HTML mail with a PDF invoice of that
    // size in base64, for measuring memory with large messages.
    void setPadding(int bytes) { m_padding = bytes; }

    // The next message of the sequence.
    QByteArray next();
    // Writes the next `count` messages into `folder` as mail-NNNNN.eml and returns their paths;
    // `bytes` receives their size. Ends the program when a file cannot be written.
    QStringList writeFiles(const QString &folder, int count, qint64 *bytes);

private:
    std::uint64_t random();
    int between(int low, int high); // inclusive
    QByteArray pick(std::initializer_list<const char *> choices);

    QByteArray headers(const QByteArray &contentHeaders);
    // The header block with a given sender and subject.
    QByteArray headers(const QByteArray &contentHeaders, const QByteArray &from,
                       const QByteArray &subject);
    QByteArray date();
    QByteArray transportHeaders(const QByteArray &host, const QByteArray &date);
    QByteArray orderLines(int count);
    QByteArray htmlBody(int rows);
    QByteArray pdfAttachment();

    QByteArray plainText();
    QByteArray alternative();
    QByteArray mixedWithInvoice();
    QByteArray russianText();
    QByteArray htmlOnly();
    QByteArray textWithAttachment();

    QByteArray nextForLoading();
    QByteArray nextForParsing();
    QByteArray resellerNotification(bool base64);
    QByteArray russianHtml();

    std::uint64_t m_state;
    Mix m_mix;
    int m_number = 0;
    int m_padding = 0;
};
