#pragma once

#include "AppSettings.h"

#include <QStringList>

class SettingsBackend;

// Loads and saves AppSettings: the twenty values of the "Options" key in their fixed order,
// plus the machine-wide default language.
//
// Integers and Booleans may be stored as numbers or as text; a text that is no decimal whole
// number reads as the default. A Boolean is on when its number is not 0 and is written as "1"
// or "0". A value stored in a type that does not fit its row is reported and reads as its
// default.
class SettingsStore {
public:
    struct LoadResult {
        AppSettings settings;
        QStringList wrongTypeValues; // names of values whose stored type does not fit
    };

    // `machine` is the read-only machine-wide store (only "Language" is read from it).
    static LoadResult load(const SettingsBackend &machine, const SettingsBackend &user);

    // Writes the twenty values in order. Stops at the first value that cannot be written and
    // returns false; later values are then not written.
    static bool save(const AppSettings &settings, SettingsBackend &user);

    // The names of the stored values, in the order in which they are read and written.
    static QStringList names();
};
