#pragma once

#include "LanguageFile.h"

#include <QDateTime>
#include <QString>

// The parsed content of one language file, read again whenever the file's size or time of
// last change differs from the copy held, so edits between two translations are honoured.
class LanguageFileCache {
public:
    // The content of the file at `path`, its lines taken as `lines` says: empty for a missing
    // file, null (and `*error` set) when it exists but cannot be read. The content stays valid
    // until the next call.
    const LanguageFile *get(const QString &path, QString *error = nullptr,
                            LanguageFile::Lines lines = LanguageFile::Lines::AsWritten);
    // Forgets the copy held (after the file was written).
    void clear() { m_path.clear(); }

private:
    QString m_path;
    LanguageFile::Lines m_lines = LanguageFile::Lines::AsWritten;
    qint64 m_size = -1;
    QDateTime m_modified;
    bool m_exists = false;
    LanguageFile m_file;
};
