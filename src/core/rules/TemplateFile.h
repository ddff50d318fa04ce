#pragma once

#include "TemplateFormat.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

class MessageTranslator;

// A template file read into its lines. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
// without one the bytes are 8-bit text (UTF-8 when they are valid UTF-8, otherwise
// windows-1252). Lines are split at CR LF, a lone CR and a lone LF, and kept exactly as written:
// blank lines, leading and trailing blanks and lines without a field included. The form the
// text was stored in (TemplateFormat) is kept, so that write() can store edited lines the same
// way.
class TemplateFile {
public:
    // Reads the file at `path`. A file that cannot be read gives no lines and an error that
    // names the file and the cause.
    static TemplateFile read(const QString &path);
    // The lines and form of a template file's content.
    static TemplateFile decode(QByteArrayView bytes);

    // The lines of a template file's content.
    static QStringList decodeLines(QByteArrayView bytes);

    // Replaces the file at `path` with `lines` in `format`, atomically: the old file stays whole
    // when anything fails. Lines that the format cannot store so that they read back as they are
    // (a character windows-1252 lacks, for one) are refused before anything is written. Returns
    // an empty text on success, otherwise an error naming the file and the cause, the program's
    // own words in the translator's language.
    static QString write(const QString &path, const QStringList &lines,
                         const TemplateFormat &format, const MessageTranslator &translator);

    bool isValid() const { return m_error.isEmpty(); }
    const QStringList &lines() const { return m_lines; }
    // The form of the file read; that of a new file when it could not be read.
    const TemplateFormat &format() const { return m_format; }
    // Empty when the file was read.
    const QString &error() const { return m_error; }

private:
    TemplateFile(QStringList lines, TemplateFormat format, QString error);

    QStringList m_lines;
    TemplateFormat m_format;
    QString m_error;
};
