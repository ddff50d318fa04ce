/*
 * Hands the settings kept in this object to a short-lived generator, then drops the reader's
 * parsed copy.
 */
#include "LanguageChanger.h"

#include "LangText.h"
#include "LanguageGenerator.h"

LanguageChanger::LanguageChanger(QObject *parent) : QObject(parent) {}

void LanguageChanger::setLngPostfix(const QString &postfix)
{
    m_postfix = nonBlankOr(postfix, QStringLiteral("_lng"));
}

QString LanguageChanger::saveProperties(QObject *window, SavedPropertyKinds kinds,
                                        const QString &nativeFile)
{
    // Recorded before the write, so it names the window even when saving fails.
    m_lastSaved = window;
    const QString error =
        LanguageGenerator(m_postfix, m_excluded, kinds).writeWindow(*window, nativeFile);
    // The file written may be the current language file.
    m_reader.forgetContent();
    return error;
}
