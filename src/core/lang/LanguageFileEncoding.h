#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How the bytes of a language file stand for its text, so that a file is written back in the
// form it was read in.
//
// A file that starts with a byte-order mark is read by it (UTF-16 LE, UTF-16 BE or UTF-8). A file
// without one is UTF-16 LE when it holds a zero byte (every line of UTF-16 text of Latin letters,
// brackets or "=" has one, and 8-bit text has none); otherwise it is 8-bit text: UTF-8 when its
// bytes are valid UTF-8, else windows-1252.
struct LanguageFileEncoding {
    enum class Codec { Utf16LE, Utf16BE, Utf8, Windows1252 };

    Codec codec = Codec::Utf16LE;
    bool byteOrderMark = true;

    // The form of a file's bytes.
    static LanguageFileEncoding detect(QByteArrayView bytes);
    // How a UTF-16 LE file without the mark is written back: with it.
    LanguageFileEncoding written() const;

    // The text of bytes in this form (a leading byte-order mark skipped).
    QString decode(QByteArrayView bytes) const;
    // The bytes of `text` in this form, with the byte-order mark when the form has one.
    QByteArray encode(QStringView text) const;

    bool operator==(const LanguageFileEncoding &) const = default;
};
