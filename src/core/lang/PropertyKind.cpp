/*
 * Sorts a declared property by its meta-type id into the kinds a language file can set; ids not
 * listed count as Other.
 */
#include "PropertyKind.h"

#include <QMetaProperty>

PropertyKind propertyKind(const QMetaProperty &property)
{
    // Tested before the type id, so an enumeration or flag never counts as a whole number,
    // whatever id it reports.
    if (property.isEnumType() || property.isFlagType())
        return PropertyKind::Other;
    switch (property.typeId()) {
    case QMetaType::QString:
        return PropertyKind::Text;
    case QMetaType::QStringList:
        return PropertyKind::StringList;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return PropertyKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return PropertyKind::Float;
    default:
        return PropertyKind::Other;
    }
}
