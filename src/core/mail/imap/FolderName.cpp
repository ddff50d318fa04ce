/*
 * Converts folder names between UTF-16 and their IMAP form, in both directions by a single
 * left-to-right scan that copies plain characters and handles each "&...-" run as a unit.
 */
#include "FolderName.h"

namespace FolderName {

namespace {

bool isPrintable(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7e;
}

// For "é" (U+00E9) the bytes 00 E9 give base64 "AOk=", which becomes "&AOk-" without its padding.
QByteArray encodeRun(QStringView run)
{
    QByteArray utf16;
    for (const QChar c : run) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xff));
    }
    QByteArray base64 = utf16.toBase64(QByteArray::OmitTrailingEquals);
    base64.replace('/', ',');
    return '&' + base64 + '-';
}

} // namespace

QByteArray encode(const QString &name)
{
    QByteArray encoded;
    qsizetype i = 0;
    while (i < name.size()) {
        if (isPrintable(name.at(i))) {
            encoded += name.at(i) == u'&' ? QByteArray("&-") : QByteArray(1, name.at(i).toLatin1());
            ++i;
            continue;
        }
        // The run takes in all adjacent unprintable code units, so both halves of a surrogate pair
        // land in the same base64 text.
        qsizetype end = i;
        while (end < name.size() && !isPrintable(name.at(end)))
            ++end;
        encoded += encodeRun(QStringView(name).sliced(i, end - i));
        i = end;
    }
    return encoded;
}

QString decode(const QByteArray &name)
{
    QString decoded;
    qsizetype i = 0;
    while (i < name.size()) {
        // Base64 has no "-", so the first one after "&" ends the run; without one, the "&" is
        // copied literally.
        const qsizetype end = name.at(i) == '&' ? name.indexOf('-', i) : -1;
        if (end < 0) {
            decoded += QLatin1Char(name.at(i++));
            continue;
        }
        if (end == i + 1) {
            decoded += QLatin1Char('&');
        } else {
            QByteArray base64 = name.mid(i + 1, end - i - 1);
            base64.replace(',', '/');
            const QByteArray utf16 = QByteArray::fromBase64(base64);
            // Takes whole big-endian pairs; an odd last byte is dropped.
            for (qsizetype k = 0; k + 1 < utf16.size(); k += 2) {
                decoded += QChar(
                    static_cast<char16_t>((uchar(utf16.at(k)) << 8) | uchar(utf16.at(k + 1))));
            }
        }
        i = end + 1;
    }
    return decoded;
}

} // namespace FolderName
