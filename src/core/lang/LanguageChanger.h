#pragma once

#include "LanguageFileCache.h"
#include "SavedPropertyKinds.h"

#include <optional>
#include <QMutex>
#include <QObject>
#include <QObjectList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// Translates windows and messages from the current language file (see LanguageFile for the
// format). It works on objects through Qt's meta-object system: a window's "components" are its
// named descendants, their properties Qt's declared properties.
//
// The file is read again whenever it changed on disk, so an edited file takes effect at the
// next translation. Message translation may be called from any thread; everything else belongs
// to the thread of the windows.
//
// Operations that read or write files return an empty text on success and the error otherwise;
// a missing language file is no error and translates nothing.
class LanguageChanger : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString LangFile READ LangFile)
    Q_PROPERTY(QString Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(QString LngPostfix READ LngPostfix WRITE SetLngPostfix)
    Q_PROPERTY(QStringList ExcludeProperties READ ExcludeProperties WRITE SetExcludeProperties)

public:
    explicit LanguageChanger(QObject *parent = nullptr);

    QString LangFile() const;
    // Makes `path` (without outer blanks) the current language file. Nothing happens when it
    // already is; otherwise a file that exists is normalised (LanguageFile::normalise).
    QString SetLangFile(const QString &path);

    // Separator of list values in "LngControls" and "Translations"; a blank one sets ",".
    QString Separator() const { return m_separator; }
    void SetSeparator(const QString &separator);
    // Name ending of the objects whose texts the generator writes to "LngControls"; a blank one
    // sets "_lng".
    QString LngPostfix() const { return m_postfix; }
    void SetLngPostfix(const QString &postfix);
    // Property names that the generator never writes, compared without regard to case.
    QStringList ExcludeProperties() const { return m_excluded; }
    void SetExcludeProperties(const QStringList &names) { m_excluded = names; }

    // Applies "LngCaptions" (caption matching), "LngControls" and "Translations" (the entries
    // under the window's key, see WindowKey) to the window and its named descendants. The list form
    // translates several windows together, each section for all windows before the next section.
    QString TranslateForm(QObject *window);
    QString TranslateForm(const QObjectList &windows);

    // The translation of an English message: "Messages", then "LngCaptions", then the text
    // itself; outer blanks are kept and "{\n}" becomes a line break.
    QString TranslateMessage(const QString &text) const;
    // Replaces `lines` with the keys of `section` in file order ("{ENTER}" stands for an empty
    // line); a missing file leaves `lines` unchanged.
    void TranslateStrings(QStringList &lines, const QString &section) const;
    // Caption matching for one object.
    void TranslateObjLngProperties(QObject *object) const;
    // Sets one property by path (see PropertyPath). Returns true when a property was set.
    bool ChangeProperty(QObject *instance, const QString &path, const QString &value) const;
    // Passes every horizontal header caption of the model through TranslateMessage, from left to
    // right.
    void TranslateColumnCaptions(QAbstractItemModel &model) const;

    // The generator: writes the properties of the window and of its named descendants (as
    // "WindowKey.Component", see WindowKey) into the language file `nativeFile`, keeping its other
    // entries.
    QString SaveProperties(QObject *window, SavedPropertyKinds kinds, const QString &nativeFile);
    void SaveObject(const QObject *object, const QString &dottedName, SavedPropertyKinds kinds,
                    LanguageFile &file) const;
    // The window that the generator visited last.
    QObject *SavedForm() const { return m_savedForm; }

private:
    // The content of the current language file; null with `*error` set when it cannot be read.
    // The caller holds the lock; the content stays valid while it does.
    const LanguageFile *current(QString *error = nullptr) const;
    // A copy of that content (empty without a language file), taken under the lock.
    std::optional<LanguageFile> snapshot(QString *error = nullptr) const;
    void applyControls(const LanguageFile &file, const QObjectList &windows) const;
    void applyTranslations(const LanguageFile &file, const QObjectList &windows) const;

    // Guards the language file's path and the parsed copy, which message translation on other
    // threads shares.
    mutable QMutex m_lock;
    QString m_langFile;
    QString m_separator = QStringLiteral(",");
    QString m_postfix = QStringLiteral("_lng");
    QStringList m_excluded;
    QPointer<QObject> m_savedForm;
    mutable LanguageFileCache m_cache;
};

// Message translation with an explicit language file (see LanguageChanger::TranslateMessage).
QString LngTranslateMessage(const QString &langFile, const QString &text);
