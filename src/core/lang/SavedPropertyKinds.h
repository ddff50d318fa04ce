#pragma once

#include <QFlags>

// The kinds of property that the language-file generator writes.
enum TSaveKindProperties {
    skStringProperties = 0x1,
    skIntegerProperties = 0x2,
    skFloatProperties = 0x4,
};
Q_DECLARE_FLAGS(TSaveKindsProperties, TSaveKindProperties)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSaveKindsProperties)
