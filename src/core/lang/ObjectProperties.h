#pragma once

#include <optional>
#include <QList>
#include <QMetaProperty>
#include <QObjectList>
#include <QString>

class QObject;

// Finding the objects and declared properties that language files name.
namespace ObjectProperties {

// The property of `object` with this name, compared without regard to letter case. Where the
// object has no property of that name, "Caption" stands for its first property of "text",
// "title" and "windowTitle", and "Hint" for "toolTip".
std::optional<QMetaProperty> find(const QObject *object, const QString &name);

// Whether the property is an interface text: a writable text property. The object name and the
// user's own input (the property marked as the user property, such as an edit field's text) are
// not interface texts.
bool isInterfaceText(const QMetaProperty &property);

// The interface texts of an object, in alphabetical order of their names (letter case ignored).
QList<QMetaProperty> interfaceTexts(const QObject *object);

// The properties of `object` in alphabetical order of their names, letter case ignored.
QList<QMetaProperty> sortedProperties(const QObject *object);

// The named objects of a window: its descendants with an object name, in tree order (each
// parent before its children), Qt's own helper objects ("qt_..." names) left out.
QObjectList namedDescendants(const QObject *window);

// The named descendant of `window` with this name (letter case ignored), or null.
QObject *namedDescendant(const QObject *window, const QString &name);

} // namespace ObjectProperties
