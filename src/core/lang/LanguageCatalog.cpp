/*
 * Builds the list of languages once from the files in the folders; later lookups go to that list
 * and not to the disk. A language's name is its file name, and it links the list, the flag table
 * and the stored choice, so names must agree exactly, letter case included.
 */
#include "LanguageCatalog.h"

#include <array>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {
// Two names may share a picture, as both Chinese entries do, so the indexes end at 14 although
// there are 16 rows.
const std::array<std::pair<const char *, int>, 16> kFlags{{
    {"English", 0},
    {"Russian", 1},
    {"Hungarian", 2},
    {"French", 3},
    {"Hindi", 4},
    {"Spanish", 5},
    {"Arabic", 6},
    {"Dutch", 7},
    {"Portuguese", 8},
    {"Italiano", 9},
    {"German", 10},
    {"Chinese Simplified", 11},
    {"Chinese Traditional", 11},
    {"Japanese", 12},
    {"Korean", 13},
    {"Danish", 14},
}};
} // namespace

LanguageCatalog::LanguageCatalog(const QStringList &folders) : m_folders(folders)
{
    QStringList seen;
    for (const QString &folder : folders) {
        const QDir dir(folder, QStringLiteral("*.lng"), QDir::Name | QDir::IgnoreCase,
                       QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &file : dir.entryInfoList()) {
            // Only the last extension is cut: "a.b.lng" gives "a.b".
            const QString name = file.completeBaseName();
            // Folders are read in the given order, so the first file of a name stays. The test is
            // exact: "german" and "German" both get in.
            if (seen.contains(name))
                continue;
            seen << name;
            m_languages.append({name, file.filePath()});
        }
    }
}

QStringList LanguageCatalog::names() const
{
    QStringList result;
    for (const Language &language : m_languages)
        result << language.name;
    return result;
}

QString LanguageCatalog::fileOf(const QString &name) const
{
    for (const Language &language : m_languages) {
        if (language.name == name)
            return language.path;
    }
    // The folder already ends with a separator, so the name is simply joined on. The file need not
    // exist.
    return m_folders.isEmpty() ? QString() : m_folders.first() + name + QStringLiteral(".lng");
}

int LanguageCatalog::flagIndex(const QString &name)
{
    for (const auto &[language, index] : kFlags) {
        if (name == QLatin1String(language))
            return index;
    }
    return -1;
}

int LanguageCatalog::initialChoice(const QStringList &names, const QString &language)
{
    const qsizetype stored = names.lastIndexOf(language);
    return static_cast<int>(stored >= 0 ? stored : names.lastIndexOf(QStringLiteral("English")));
}
