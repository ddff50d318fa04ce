/*
 * Translates an object in place by using its current texts as keys. apply() walks the interface
 * texts, and translated() tries ever looser forms of each one, so an exact key wins over a looser
 * one.
 */
#include "CaptionMatching.h"

#include "LangText.h"
#include "LanguageFile.h"
#include "ObjectProperties.h"

#include <optional>
#include <QObject>

namespace CaptionMatching {

namespace {
const QString kSection = QStringLiteral("LngCaptions");

std::optional<QString> lookUp(const LanguageFile &file, const QString &key)
{
    // A caption that itself starts with "#" is therefore never translated.
    if (key.isEmpty() || key.startsWith(QLatin1Char('#')))
        return std::nullopt;
    return file.value(kSection, key);
}

bool mayCarryMnemonic(const QMetaProperty &property)
{
    return qstrcmp(property.name(), "text") == 0 || qstrcmp(property.name(), "title") == 0;
}

// The new text of a property, or nothing when the language file does not know it.
std::optional<QString> translated(const QMetaProperty &property, const QString &current,
                                  const LanguageFile &file)
{
    // Keys are written with escaped line breaks, so the text must take that form before any
    // lookup.
    const QString text = escapeLineBreaks(current);
    if (auto value = lookUp(file, text))
        return unescapeLineBreaks(*value);
    if (mayCarryMnemonic(property) && text.contains(QLatin1Char('&'))) {
        // "&File" is looked up as "File". The value is used as it stands, so a mnemonic remains
        // only if the value brings its own "&".
        if (auto value = lookUp(file, QString(text).remove(QLatin1Char('&'))))
            return unescapeLineBreaks(*value);
    }
    const BlankSplit blanks = splitBlanks(text);
    // For " Name " the key is "Name", and the same blanks go back around the value.
    if (auto value = lookUp(file, blanks.core))
        return blanks.leading + unescapeLineBreaks(*value) + blanks.trailing;
    return std::nullopt;
}
} // namespace

void apply(QObject *object, const LanguageFile &file)
{
    for (const QMetaProperty &property : ObjectProperties::interfaceTexts(object)) {
        const QString current = property.read(object).toString();
        // A text that stays the same is not written again.
        if (auto text = translated(property, current, file); text && *text != current)
            property.write(object, *text);
    }
}

} // namespace CaptionMatching
