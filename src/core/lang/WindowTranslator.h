#pragma once

#include <QObjectList>
#include <QString>

class LanguageFile;
class LanguageFileReader;
class QAbstractItemModel;
class QObject;

// Translates windows from the reader's current language file. It works on objects through Qt's
// meta-object system: a window's "components" are its named descendants, their properties Qt's
// declared properties. Belongs to the thread of the windows.
//
// Operations that read the file return an empty text on success and the error otherwise; a
// missing language file is no error and translates nothing.
class WindowTranslator {
public:
    explicit WindowTranslator(const LanguageFileReader &reader);

    // Separator of list values in "LngControls" and "Translations"; a blank one sets ",".
    QString separator() const { return m_separator; }
    void setSeparator(const QString &separator);

    // Applies "LngCaptions" (caption matching), "LngControls" and "Translations" (the entries
    // under the window's key, see WindowKey) to the window and its named descendants. The list
    // form translates several windows together, each section for all windows before the next.
    QString translateWindow(QObject *window) const;
    QString translateWindows(const QObjectList &windows) const;
    // Caption matching for one object (see CaptionMatching).
    void matchCaptions(QObject *object) const;
    // Sets one property by path (see PropertyPath). Returns true when a property was set.
    bool changeProperty(QObject *instance, const QString &path, const QString &value) const;
    // Passes every horizontal header caption of the model through message translation, from left
    // to right.
    void translateColumnCaptions(QAbstractItemModel &model) const;

private:
    void applyControls(const LanguageFile &file, const QObjectList &windows) const;
    void applyTranslations(const LanguageFile &file, const QObjectList &windows) const;

    const LanguageFileReader &m_reader;
    QString m_separator = QStringLiteral(",");
};
