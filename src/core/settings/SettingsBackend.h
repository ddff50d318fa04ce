#pragma once

#include <optional>
#include <QString>
#include <QVariant>

// A store of named values under the program's settings key. QSettingsBackend is the real one;
// tests use an in-memory store that can be told to fail.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    // The stored value, or nothing when it is missing.
    virtual std::optional<QVariant> read(const QString &name) const = 0;

    // Stores one value. Returns false when the store cannot be written.
    virtual bool write(const QString &name, const QVariant &value) = 0;

    // Makes the written values durable. Returns false when that failed.
    virtual bool commit() = 0;
};
