#pragma once

#include <QFlags>

// The kinds of property that the language-file generator writes.
enum class SavedPropertyKind {
    Texts = 0x1,
    WholeNumbers = 0x2,
    FractionalNumbers = 0x4,
};
Q_DECLARE_FLAGS(SavedPropertyKinds, SavedPropertyKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(SavedPropertyKinds)
