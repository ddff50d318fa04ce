#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// A template file read into its lines. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
// without one the bytes are 8-bit text (UTF-8 when they are valid UTF-8, otherwise
// windows-1252). Lines are split at CR LF, a lone CR and a lone LF, and kept exactly as written:
// blank lines, leading and trailing blanks and lines without a field included.
class TemplateFile {
public:
    // Reads the file at `path`. A file that cannot be read gives no lines and an error that
    // names the file and the cause.
    static TemplateFile read(const QString &path);

    // The lines of a template file's content.
    static QStringList decodeLines(QByteArrayView bytes);

    bool isValid() const { return m_error.isEmpty(); }
    const QStringList &lines() const { return m_lines; }
    // Empty when the file was read.
    const QString &error() const { return m_error; }

private:
    TemplateFile(QStringList lines, QString error);

    QStringList m_lines;
    QString m_error;
};
