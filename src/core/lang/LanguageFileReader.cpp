/*
 * Translates messages with the current language file or with one named in the call. Members that
 * need the current content take the lock first and then go through current(), which asks the
 * cache; the pointer it returns is used only while the lock is held. setFile() normalises a newly
 * chosen file and empties the cache, so the next access parses it afresh.
 */
#include "LanguageFileReader.h"

#include "LangText.h"
#include "LanguageFile.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace {
const QString kMessages = QStringLiteral("Messages");
const QString kCaptions = QStringLiteral("LngCaptions");

QString translateWithContent(const LanguageFile *file, const QString &text)
{
    if (!file)
        return unescapeLineBreaks(text);
    // Outer blanks take no part in the lookup but are put back afterwards: with the entry
    // "Save=Sichern", the text " Save " becomes " Sichern ".
    const BlankSplit blanks = splitBlanks(text);
    const QString key = escapeLineBreaks(blanks.core);
    QString core = blanks.core;
    // A key present in "Messages" wins even when its value is empty; "LngCaptions" is asked only
    // when the key is missing there.
    if (auto message = file->value(kMessages, key))
        core = *message;
    else if (auto caption = file->value(kCaptions, key))
        core = *caption;
    return unescapeLineBreaks(blanks.leading + core + blanks.trailing);
}
} // namespace

QString LanguageFileReader::file() const
{
    const QMutexLocker lock(&m_lock);
    return m_file;
}

QString LanguageFileReader::setFile(const QString &path)
{
    const QMutexLocker lock(&m_lock);
    if (path == m_file)
        return {};
    m_file = trimBlanks(path);
    const QString error = LanguageFile::normalise(m_file);
    // Comes after normalising, which may have rewritten the file. The new path stays set even when
    // an error is returned.
    m_cache.clear();
    return error;
}

const LanguageFile *LanguageFileReader::current(QString *error) const
{
    if (m_file.isEmpty())
        return nullptr;
    return m_cache.get(m_file, error);
}

QString LanguageFileReader::translate(const QString &text) const
{
    const QMutexLocker lock(&m_lock);
    return translateWithContent(current(), text);
}

QString LanguageFileReader::translateWith(const QString &langFile, const QString &text)
{
    if (langFile.isEmpty())
        return translateWithContent(nullptr, text);
    // Loaded past the cache, and without the lock because no member is touched.
    const std::optional<LanguageFile> file = LanguageFile::load(langFile, nullptr);
    return translateWithContent(file ? &*file : nullptr, text);
}

void LanguageFileReader::sectionLines(QStringList &lines, const QString &section) const
{
    const QMutexLocker lock(&m_lock);
    const LanguageFile *file = current();
    // The cache gives empty content, not null, for a missing file, so existence is checked
    // separately; otherwise the caller's lines would be cleared.
    if (!file || !QFileInfo::exists(m_file))
        return;
    lines.clear();
    for (const QString &key : file->keys(section)) {
        if (key.compare(QLatin1String("{ENTER}"), Qt::CaseInsensitive) == 0)
            lines << QString();
        else
            lines << unescapeLineBreaks(key);
    }
}

std::optional<LanguageFile> LanguageFileReader::content(QString *error) const
{
    const QMutexLocker lock(&m_lock);
    if (m_file.isEmpty())
        return LanguageFile();
    const LanguageFile *file = current(error);
    if (!file)
        return std::nullopt;
    return *file;
}

void LanguageFileReader::forgetContent()
{
    const QMutexLocker lock(&m_lock);
    m_cache.clear();
}
