/*
 * Merges the property values of a window into a language file. writeWindow() loads the file,
 * passes the window and then each named descendant to saveObject(), and saves once at the end.
 * saveObject() picks the section and key prefix, and valueToWrite() decides whether a property is
 * written and in what form. If loading fails, the work stops before anything is written, so an
 * unreadable file keeps its content.
 */
#include "LanguageGenerator.h"

#include "LangText.h"
#include "LanguageFile.h"
#include "ObjectProperties.h"
#include "PropertyKind.h"
#include "WindowKey.h"

#include <optional>
#include <QLocale>
#include <QObject>

namespace {
const QString kCaptions = QStringLiteral("LngCaptions");
const QString kControls = QStringLiteral("LngControls");
const QString kTranslations = QStringLiteral("Translations");

std::optional<QString> numberText(PropertyKind kind, const QVariant &value)
{
    if (kind == PropertyKind::Integer)
        return value.toString();
    // The shortest form that reads back as the same number: 0.1 gives "0.1" without trailing
    // digits, and 1.5 gives "1,5" in a German locale.
    if (kind == PropertyKind::Float)
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}
} // namespace

LanguageGenerator::LanguageGenerator(const QString &postfix, const QStringList &excluded,
                                     SavedPropertyKinds kinds)
    : m_postfix(postfix), m_excluded(excluded), m_kinds(kinds)
{
}

std::optional<QString> LanguageGenerator::valueToWrite(const QObject *object,
                                                       const QMetaProperty &property, bool controls,
                                                       const LanguageFile &file) const
{
    const PropertyKind kind = propertyKind(property);
    if (kind == PropertyKind::Text) {
        if (!m_kinds.testFlag(SavedPropertyKind::Texts) ||
            !ObjectProperties::isInterfaceText(property))
            return std::nullopt;
        // Escaping keeps the value on one line of the file and gives it the form in which
        // "LngCaptions" keys are looked up.
        const QString value = escapeLineBreaks(trimBlanks(property.read(object).toString()));
        // With "Save" keyed in "LngCaptions", a button showing "Save" gets no entry of its own in
        // "Translations". Entries for "LngControls" are written regardless.
        if (value.isEmpty() || (!controls && file.find(kCaptions, value)))
            return std::nullopt;
        return value;
    }
    if ((kind == PropertyKind::Integer && m_kinds.testFlag(SavedPropertyKind::WholeNumbers)) ||
        (kind == PropertyKind::Float && m_kinds.testFlag(SavedPropertyKind::FractionalNumbers)))
        return numberText(kind, property.read(object));
    return std::nullopt;
}

bool LanguageGenerator::excluded(const char *propertyName) const
{
    return m_excluded.contains(QLatin1String(propertyName), Qt::CaseInsensitive);
}

QString LanguageGenerator::writeWindow(const QObject &window, const QString &nativeFile) const
{
    QString error;
    std::optional<LanguageFile> file = LanguageFile::load(nativeFile, &error);
    if (!file)
        return error;
    const QString key = WindowKey::of(window);
    saveObject(&window, key, *file);
    for (const QObject *component : ObjectProperties::namedDescendants(&window))
        saveObject(component, key + QLatin1Char('.') + component->objectName(), *file);
    return file->save(nativeFile);
}

void LanguageGenerator::saveObject(const QObject *object, const QString &dottedName,
                                   LanguageFile &file) const
{
    // With the postfix "_lng", "Main.Ok_lng" goes to "LngControls" with keys such as
    // "Ok_lng.text", while "Main.Ok" gives "Main.Ok.text" in "Translations". The postfix is
    // matched with regard to case. Without a dot, lastIndexOf() returns -1 and the whole name is
    // kept. Objects of the same name in different windows share their "LngControls" keys, so the
    // last one written wins.
    const bool controls = dottedName.endsWith(m_postfix);
    const QString section = controls ? kControls : kTranslations;
    const QString prefix =
        controls ? dottedName.mid(dottedName.lastIndexOf(QLatin1Char('.')) + 1) : dottedName;
    for (const QMetaProperty &property : ObjectProperties::sortedProperties(object)) {
        if (excluded(property.name()))
            continue;
        if (auto value = valueToWrite(object, property, controls, file))
            file.setValue(section, prefix + QLatin1Char('.') + QLatin1String(property.name()),
                          *value);
    }
}
