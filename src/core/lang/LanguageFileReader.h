#pragma once

#include "common/MessageTranslator.h"
#include "LanguageFileCache.h"

#include <optional>
#include <QMutex>
#include <QString>
#include <QStringList>

// The current language file (see LanguageFile for the format), read again whenever it changed on
// disk, so an edited file takes effect at the next translation. It translates messages ("Messages",
// then "LngCaptions", then the text itself) and hands out its content to the window translator.
// Without a language file it translates nothing; a missing file is no error and translates
// nothing either. Every member may be called from any thread.
class LanguageFileReader : public MessageTranslator {
public:
    QString file() const;
    // Makes `path` (without outer blanks) the current language file. Nothing happens when it
    // already is; otherwise a file that exists is normalised (LanguageFile::normalise). Returns
    // an empty text on success and the error otherwise.
    QString setFile(const QString &path);

    QString translate(const QString &text) const override;
    // Message translation with an explicit language file; none when `langFile` is empty.
    static QString translateWith(const QString &langFile, const QString &text);

    // Replaces `lines` with the keys of `section` in file order ("{ENTER}" stands for an empty
    // line); without a language file on disk `lines` stay as they are.
    void sectionLines(QStringList &lines, const QString &section) const;

    // A copy of the current content: empty without a language file, nothing (with `*error` set)
    // when the file exists but cannot be read.
    std::optional<LanguageFile> content(QString *error = nullptr) const;
    // Forgets the copy held, after the file was written.
    void forgetContent();

private:
    // The caller holds the lock; the content stays valid while it does.
    const LanguageFile *current(QString *error = nullptr) const;

    // Guards the path and the parsed copy, which message translation on other threads shares.
    mutable QMutex m_lock;
    QString m_file;
    mutable LanguageFileCache m_cache;
};
