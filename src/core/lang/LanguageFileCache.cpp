/*
 * Serves the parsed file from memory while path, line mode, existence, size and time of change all
 * match, and loads it otherwise.
 */
#include "LanguageFileCache.h"

#include <QFileInfo>

const LanguageFile *LanguageFileCache::get(const QString &path, QString *error,
                                           LanguageFile::Lines lines)
{
    // Queried before loading, so a change made during the read can show up as a difference at the
    // next call.
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : -1;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    if (path == m_path && lines == m_lines && exists == m_exists && size == m_size &&
        modified == m_modified)
        return &m_file;
    std::optional<LanguageFile> file = LanguageFile::load(path, error, lines);
    if (!file) {
        clear();
        return nullptr;
    }
    m_path = path;
    m_lines = lines;
    m_exists = exists;
    m_size = size;
    m_modified = modified;
    m_file = std::move(*file);
    return &m_file;
}
