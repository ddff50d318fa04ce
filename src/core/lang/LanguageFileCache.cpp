#include "LanguageFileCache.h"

#include <QFileInfo>

const LanguageFile *LanguageFileCache::get(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : -1;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    if (path == m_path && exists == m_exists && size == m_size && modified == m_modified)
        return &m_file;
    std::optional<LanguageFile> file = LanguageFile::load(path, error);
    if (!file) {
        clear();
        return nullptr;
    }
    m_path = path;
    m_exists = exists;
    m_size = size;
    m_modified = modified;
    m_file = std::move(*file);
    return &m_file;
}
