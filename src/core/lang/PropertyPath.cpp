/*
 * Sets one property in three steps: resolve walks the dotted path to a Target, converted turns the
 * text into a value of that target's kind, and the target's write function stores it. Writing
 * starts only after both earlier steps have succeeded, so an unknown path or an unreadable value
 * leaves the property as it was. A Target hides whether the place is a whole property or one field
 * of a font, so the conversion is the same for both.
 */
#include "PropertyPath.h"

#include "LangText.h"
#include "ObjectProperties.h"
#include "PropertyKind.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QObject>

namespace PropertyPath {

namespace {

// One settable place: a declared property, or a field of a font property.
struct Target {
    PropertyKind kind = PropertyKind::Other;
    QMetaType type;
    // Read while the path is resolved; a text conversion takes its outer blanks from here.
    QVariant current;
    std::function<bool(const QVariant &)> write;
};

Target propertyTarget(QObject *object, const QMetaProperty &property)
{
    // The write function keeps the bare object pointer, so a target may be used only while its
    // object lives.
    return {propertyKind(property), property.metaType(), property.read(object),
            [object, property](const QVariant &value) {
                return property.write(object, value);
            }};
}

// A font travels through its text form "family,pointSize,pixelSize,...", which QVariant converts
// both ways once the GUI module is loaded; the core needs no GUI types for it.
struct FontField {
    const char *name;
    const char *alias;
    int index;
    int otherSizeIndex; // the size field that the field replaces, or -1
    PropertyKind kind;
};
constexpr FontField kFontFields[] = {
    {"family", "Name", 0, -1, PropertyKind::Text},
    {"pointSize", "Size", 1, 2, PropertyKind::Integer},
    {"pixelSize", "pixelSize", 2, 1, PropertyKind::Integer},
};

std::optional<Target> fontTarget(QObject *object, const QMetaProperty &property,
                                 const QString &fieldName)
{
    for (const FontField &field : kFontFields) {
        if (fieldName.compare(QLatin1String(field.name), Qt::CaseInsensitive) != 0 &&
            fieldName.compare(QLatin1String(field.alias), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList parts = property.read(object).toString().split(QLatin1Char(','));
        // Guards the index below: splitting an empty text still gives one part, so a size field
        // would lie beyond the end.
        if (parts.size() <= field.index)
            return std::nullopt;
        const QMetaType fieldType(field.kind == PropertyKind::Text ? QMetaType::QString
                                                                   : QMetaType::Int);
        // Holds the font's parts as they were at resolving, so the write should follow at once: a
        // change to the font in between would be undone.
        auto write = [object, property, parts, field](const QVariant &value) {
            QStringList changed = parts;
            // Setting "Size" to 12 on "Arial,-1,16,..." gives "Arial,12,-1,...": the other size
            // becomes -1, so that only one of the two is in force.
            changed[field.index] = value.toString();
            if (field.otherSizeIndex >= 0)
                changed[field.otherSizeIndex] = QStringLiteral("-1");
            QVariant font(changed.join(QLatin1Char(',')));
            return font.convert(property.metaType()) && property.write(object, font);
        };
        return Target{field.kind, fieldType, parts[field.index], write};
    }
    return std::nullopt;
}

// True for pointers to QObject and to classes derived from it, which is what lets resolve read the
// value as a QObject pointer.
bool holdsObject(const QMetaProperty &property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

std::optional<Target> resolve(QObject *instance, QString path)
{
    // In "AddBtn.Font.Size" a descendant "AddBtn" becomes the instance and "Font.Size" remains.
    // Without such a descendant the path stays whole and its first part is looked up as a
    // property. A path without a dot skips this step.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (QObject *named = ObjectProperties::namedDescendant(instance, path.left(dot))) {
            instance = named;
            path = path.mid(dot + 1);
        }
    }
    while (path.contains(QLatin1Char('.'))) {
        const qsizetype next = path.indexOf(QLatin1Char('.'));
        const auto property = ObjectProperties::find(instance, path.left(next));
        const QString rest = path.mid(next + 1);
        if (!property)
            return std::nullopt;
        // Font fields end a path, so exactly one part may follow. "Font.Name.x" falls through to
        // the next test and fails there, since a font is not an object.
        if (property->typeId() == QMetaType::QFont && !rest.contains(QLatin1Char('.')))
            return fontTarget(instance, *property, rest);
        if (!holdsObject(*property))
            return std::nullopt;
        instance = property->read(instance).value<QObject *>();
        // The property may hold no object at the moment; the path then leads nowhere.
        if (!instance)
            return std::nullopt;
        path = rest;
    }
    const auto property = ObjectProperties::find(instance, path);
    if (!property)
        return std::nullopt;
    return propertyTarget(instance, *property);
}

// A decimal whole number that the property's type holds without loss.
std::optional<QVariant> wholeNumber(const QString &value, QMetaType type)
{
    bool ok = false;
    const qlonglong number = trimBlanks(value).toLongLong(&ok, 10);
    QVariant converted(number);
    // Converting back reveals a value cut down to fit: 300 in an unsigned 8-bit type would come
    // back as 44, so it is refused.
    if (!ok || !converted.convert(type) || converted.toLongLong() != number)
        return std::nullopt;
    return converted;
}

std::optional<QVariant> fractionalNumber(const QString &value)
{
    bool ok = false;
    QString withCommas = value;
    withCommas.replace(QLatin1Char('.'), QLatin1Char(','));
    double number = QLocale().toDouble(trimBlanks(withCommas), &ok);
    // Where the locale's decimal separator is a comma, "1.5" has already been read as "1,5". If
    // the locale refuses that form, the untouched text is read with a point.
    if (!ok)
        number = QLocale::c().toDouble(trimBlanks(value), &ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString textKeepingBlanks(const QString &current, const QString &value)
{
    const BlankSplit blanks = splitBlanks(current);
    // With the current text " Save  " and the value "Open " the result is " Open  ", so padding in
    // the interface survives translation.
    return blanks.leading + trimBlanks(value) + blanks.trailing;
}

QStringList splitList(const QString &value, const QString &separator)
{
    QStringList pieces = value.split(separator);
    // A split gives at least one piece, so there is always a last one to take. With the separator
    // ";" the value "a;;b; " gives "a", "" and "b", and a blank value gives an empty list.
    const QString rest = trimBlanks(pieces.takeLast());
    for (QString &piece : pieces)
        piece = trimBlanks(piece);
    if (!rest.isEmpty())
        pieces << rest;
    return pieces;
}

std::optional<QVariant> converted(const Target &target, const QString &value,
                                  const QString &separator)
{
    switch (target.kind) {
    case PropertyKind::Integer:
        return wholeNumber(value, target.type);
    case PropertyKind::Float:
        // Gives a double for a float property too; writing the property converts it.
        return fractionalNumber(value);
    case PropertyKind::Text:
        return QVariant(textKeepingBlanks(target.current.toString(), value));
    case PropertyKind::StringList:
        return QVariant(splitList(value, separator));
    case PropertyKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

bool change(QObject *instance, const QString &path, const QString &value, const QString &separator)
{
    if (!instance)
        return false;
    const std::optional<Target> target = resolve(instance, path);
    if (!target)
        return false;
    const std::optional<QVariant> newValue = converted(*target, value, separator);
    return newValue && target->write(*newValue);
}

} // namespace PropertyPath
