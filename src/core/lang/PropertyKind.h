#pragma once

class QMetaProperty;

// The kinds of property that language files set by path.
enum class PropertyKind {
    Text,       // QString
    Integer,    // whole numbers of 8 to 64 bits (enumerations excluded)
    Float,      // float and double
    StringList, // QStringList
    Other,      // anything else: never set from a language file
};

// The kind of a declared property.
PropertyKind propertyKind(const QMetaProperty &property);
