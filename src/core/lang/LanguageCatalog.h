#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The interface languages: one per language file ("<name>.lng", extension in any letter case)
// in the language folders. Where two folders hold a file of the same name, the earlier folder
// wins. Within a folder, languages come in alphabetical order (letter case ignored).
class LanguageCatalog {
public:
    struct Language {
        QString name; // the file name without ".lng"
        QString path;
    };

    // Scans `folders` (each ending with a separator) once.
    explicit LanguageCatalog(const QStringList &folders);

    const QList<Language> &languages() const { return m_languages; }
    QStringList names() const;
    // The file of the language named exactly `name`; for a name without a file, where its file
    // would be in the first folder.
    QString fileOf(const QString &name) const;

    // The flag picture of a language (compared exactly), or -1 when it has none.
    static int flagIndex(const QString &name);
    // The number of flag pictures.
    static constexpr int kFlagCount = 15;

    // The language chosen when the main window first shows, as an index into `names`: the last
    // name equal to `language` (compared exactly), else the last "English", else -1.
    static int initialChoice(const QStringList &names, const QString &language);

private:
    QStringList m_folders;
    QList<Language> m_languages;
};
