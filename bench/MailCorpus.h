#pragma once

#include <cstdint>
#include <QByteArray>
#include <QString>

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
class MailCorpus {
public:
    explicit MailCorpus(std::uint64_t seed) : m_state(seed) {}

    // The next message of the sequence.
    QByteArray next();

private:
    std::uint64_t random();
    int between(int low, int high); // inclusive
    QByteArray pick(std::initializer_list<const char *> choices);

    QByteArray headers(const QByteArray &contentHeaders);
    QByteArray orderLines(int count);
    QByteArray htmlBody(int rows);
    QByteArray pdfAttachment();

    QByteArray plainText();
    QByteArray alternative();
    QByteArray mixedWithInvoice();
    QByteArray russianText();
    QByteArray htmlOnly();
    QByteArray textWithAttachment();

    std::uint64_t m_state;
    int m_number = 0;
};
