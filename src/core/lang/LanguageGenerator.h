#pragma once

#include "SavedPropertyKinds.h"

#include <optional>
#include <QString>
#include <QStringList>

class LanguageFile;
class QMetaProperty;
class QObject;

// Writes the properties of windows into a language file: the starting point of a new language.
// An object whose dotted name ends with the postfix goes to "LngControls" under
// its own name; every other object goes to "Translations" under its dotted name
// ("Window.Component"). Properties are visited in alphabetical order of their names (letter
// case ignored), the excluded names skipped (letter case ignored):
// - texts: the interface texts, without outer blanks and with line breaks as "{\n}"; an empty
//   text is skipped, and so is a text already keyed in "LngCaptions" when the target is
//   "Translations";
// - whole and fractional numbers: every readable one of those kinds, in the current locale's
//   form.
class LanguageGenerator {
public:
    LanguageGenerator(const QString &postfix, const QStringList &excluded,
                      SavedPropertyKinds kinds);

    // Writes the window and its named descendants (as "WindowKey.Component", see WindowKey) into
    // the language file `nativeFile`, keeping its other entries. Returns an empty text on success
    // and the error otherwise.
    QString writeWindow(const QObject &window, const QString &nativeFile) const;
    void saveObject(const QObject *object, const QString &dottedName, LanguageFile &file) const;

private:
    // The text to write for the property, or nothing when it is not written.
    std::optional<QString> valueToWrite(const QObject *object, const QMetaProperty &property,
                                        bool controls, const LanguageFile &file) const;
    bool excluded(const char *propertyName) const;

    QString m_postfix;
    QStringList m_excluded;
    SavedPropertyKinds m_kinds;
};
