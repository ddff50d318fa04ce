#pragma once

#include "settings/SettingsBackend.h"

// A settings store of a benchmark: nothing stored, every value at its default.
class NoSettings : public SettingsBackend {
public:
    std::optional<QVariant> read(const QString &) const override { return std::nullopt; }
    bool write(const QString &, const QVariant &) override { return true; }
    bool commit() override { return true; }
};
