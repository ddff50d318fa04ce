/*
 * Finds properties through Qt's meta-object system and objects through the tree of children.
 * find() tries the given name before its aliases, sortedProperties() supplies the list that
 * interfaceTexts() filters, and namedDescendant() searches the list built by namedDescendants().
 * Nothing is cached, so each call sees the tree as it is at that moment.
 */
#include "ObjectProperties.h"

#include "PropertyKind.h"

#include <algorithm>
#include <QMetaObject>
#include <QObject>

namespace ObjectProperties {

namespace {
std::optional<QMetaProperty> findExactly(const QObject *object, const QString &name)
{
    // The meta-object includes inherited properties, base classes first, so the lowest index wins
    // among names that differ only in case. Properties added at run time with setProperty() are
    // not part of it.
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
            return property;
    }
    return std::nullopt;
}

QStringList aliasTargets(const QString &name)
{
    // The order matters because find() takes the first target that exists: a push button has both
    // "text" and "windowTitle" and gets "text", a group box gets "title", and a plain window falls
    // through to "windowTitle".
    if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("windowTitle")};
    if (name.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("toolTip")};
    return {};
}

void collectNamed(const QObject *parent, QObjectList &result)
{
    for (QObject *child : parent->children()) {
        const QString name = child->objectName();
        // Names starting with "qt_" are those Qt gives to its internal helper objects.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            result << child;
        // Descends even below a skipped child, so a named object inside an unnamed container is
        // still found. A parent comes before its children in the result.
        collectNamed(child, result);
    }
}
} // namespace

std::optional<QMetaProperty> find(const QObject *object, const QString &name)
{
    if (auto property = findExactly(object, name))
        return property;
    for (const QString &target : aliasTargets(name)) {
        if (auto property = findExactly(object, target))
            return property;
    }
    return std::nullopt;
}

QList<QMetaProperty> sortedProperties(const QObject *object)
{
    QList<QMetaProperty> result;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        result << meta->property(i);
    // The stable sort keeps names that differ only in case in meta-object order, so the result is
    // the same on each run.
    std::stable_sort(result.begin(), result.end(),
                     [](const QMetaProperty &a, const QMetaProperty &b) {
                         return QLatin1String(a.name()).compare(QLatin1String(b.name()),
                                                                Qt::CaseInsensitive) < 0;
                     });
    return result;
}

bool isInterfaceText(const QMetaProperty &property)
{
    // The user property holds what the user edits, such as the text of a line edit, and is not
    // interface text. The object name is left out because language files address objects by it.
    return propertyKind(property) == PropertyKind::Text && property.isWritable() &&
           !property.isUser() && qstrcmp(property.name(), "objectName") != 0;
}

QList<QMetaProperty> interfaceTexts(const QObject *object)
{
    QList<QMetaProperty> result;
    for (const QMetaProperty &property : sortedProperties(object)) {
        if (isInterfaceText(property))
            result << property;
    }
    return result;
}

QObjectList namedDescendants(const QObject *window)
{
    QObjectList result;
    collectNamed(window, result);
    return result;
}

QObject *namedDescendant(const QObject *window, const QString &name)
{
    // Where several objects share the name, the first in depth-first order is returned. The window
    // itself is not among the candidates.
    for (QObject *object : namedDescendants(window)) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    }
    return nullptr;
}

} // namespace ObjectProperties
