/*
 * Reads the key from the window's meta-object, with the object name as fallback.
 */
#include "WindowKey.h"

#include <QMetaClassInfo>
#include <QObject>

namespace WindowKey {

QString of(const QObject &window)
{
    const QMetaObject *meta = window.metaObject();
    // A derived class's own entry is found before one it inherits.
    const int index = meta->indexOfClassInfo("LanguageKey");
    if (index < 0)
        return window.objectName();
    return QString::fromLatin1(meta->classInfo(index).value());
}

} // namespace WindowKey
