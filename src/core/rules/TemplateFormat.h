#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The form a template file's text is stored in, as reading it finds it, so that an edited
// template is written back the way it came: encoding, byte-order mark, line ends and whether the
// last line ends with a break.
struct TemplateFormat {
    enum class Encoding {
        Utf8,
        Utf16LE,     // always behind a byte-order mark: without one it would be read as 8-bit
        Utf16BE,     // the same
        Windows1252, // 8-bit text that is not valid UTF-8; never with a mark
    };
    enum class LineEnd { CrLf, Lf, Cr };

    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false; // for UTF-8; UTF-16 always has one, windows-1252 never
    LineEnd lineEnd = LineEnd::Lf;
    bool finalLineBreak = true;

    // A new template: UTF-8 without a mark, the platform's line ends, a break after the last line.
    static TemplateFormat forNewFile();
    // What the bytes of a template file are written in: the encoding as TemplateFile reads it
    // (a mark, else UTF-8 when valid, else windows-1252), the line end the text uses most (the
    // platform's when it has none; CR LF before LF before CR when as many), and whether it ends
    // with a break (an empty file counts as ending with one).
    static TemplateFormat of(QByteArrayView bytes);

    // The bytes of `lines` in this form. A last line that is empty gets a break after it even
    // without `finalLineBreak`, as that is the only way to store it.
    QByteArray encode(const QStringList &lines) const;
    // The name of the encoding for a user: "UTF-8", "UTF-16 LE", "UTF-16 BE", "windows-1252".
    QString encodingName() const;
    // The first line (from 0) of `lines` that this form cannot store so that reading it back
    // gives it again (a character windows-1252 lacks, a line break inside a line, a text that
    // would be taken for another encoding); -1 when every line reads back as it is.
    qsizetype firstUnstorableLine(const QStringList &lines) const;

    bool operator==(const TemplateFormat &) const = default;
};
