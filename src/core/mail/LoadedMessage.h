#pragma once

#include "RawLines.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the parsing needs of one message file, read once. The rule scan and the reseller steps
// rewrite `lines` and `rawLines` in place.
struct LoadedMessage {
    enum class Format { Mime, Msg };

    // The date of a message whose Date is missing or unreadable. Made once: a local date and time
    // asks the system for its time zone rules each time one is made.
    static QDateTime zeroDate()
    {
        static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        return zero;
    }

    // Whether `date` is the zero date. Two local times can only be the same moment on the same
    // day, and comparing days costs no time zone look-up.
    static bool isZeroDate(const QDateTime &date)
    {
        const QDateTime zero = zeroDate();
        return date.date() == zero.date() && date == zero;
    }

    // What the parsing run shows, untranslated, for a message with `stillEncoded` set.
    static QString stillEncodedMessage() { return QStringLiteral("IdMessage1->IsEncoded"); }

    Format format = Format::Mime;
    QString from;                // address part of the first From mailbox; empty when none
    QString subject;             // decoded
    QDateTime date = zeroDate(); // local time (see LocalTime)
    QString charset;             // charset parameter of the top-level content type, as written
    QString transferEncoding;  // top-level Content-Transfer-Encoding, as written; empty when absent
    bool stillEncoded = false; // the reader could not decode the message ("IdMessage1->IsEncoded")
    // What is wrong with a file whose content is damaged (an Outlook file whose structure does
    // not hold together), in the words of the library that read it; empty when the file was read
    // whole. The other fields hold what could be read.
    QString damage;
    QStringList lines;      // the text lines the template rules scan
    bool htmlLines = false; // `lines` are the source of an HTML body (no plain text was there)
    RawLines rawLines;      // the file read as strict UTF-8, decoded on first use
    QString extension;      // the file's extension with its dot, lower-cased (".eml")
    QByteArray bytes;       // the file's bytes, for the reseller code-page re-reads
    // Tells this message from others in the orders database (MessageKey): the Message-ID as
    // written without its angle brackets, or, when the message has none, the SHA-256 of the
    // message (MessageLoader fills that in). Kept by dropText().
    QByteArray messageKey;

    // Frees the text and the bytes, keeping the header facts and the notes.
    void dropText()
    {
        lines.clear();
        rawLines = RawLines();
        bytes.clear();
    }

    bool operator==(const LoadedMessage &) const = default;
};
