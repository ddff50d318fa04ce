#pragma once

#include "SettingsBackend.h"

#include <QSettings>

// The settings of organisation "Brantwell", application "Quorvix", group "Options", in the
// platform's native store (the registry on Windows, ~/.config/Brantwell/Quorvix.conf on Linux).
// The per-user store never falls back to machine-wide values.
class QSettingsBackend : public SettingsBackend {
public:
    explicit QSettingsBackend(QSettings::Scope scope);

    std::optional<QVariant> read(const QString &name) const override;
    bool write(const QString &name, const QVariant &value) override;
    bool commit() override;

private:
    QSettings m_settings;
};
