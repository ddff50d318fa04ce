/*
 * Reads and writes settings by putting one group name before each value name, and reports through
 * commit whether QSettings could sync them.
 */
#include "QSettingsBackend.h"

namespace {
const QString kGroup = QStringLiteral("Options/");
}

QSettingsBackend::QSettingsBackend(QSettings::Scope scope)
    : m_settings(scope, QStringLiteral("Brantwell"), QStringLiteral("Quorvix"))
{
    m_settings.setFallbacksEnabled(false);
}

std::optional<QVariant> QSettingsBackend::read(const QString &name) const
{
    const QString key = kGroup + name;
    // For a missing key value() would give an invalid QVariant, not the empty optional that
    // callers test for.
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key);
}

bool QSettingsBackend::write(const QString &name, const QVariant &value)
{
    if (!m_settings.isWritable())
        return false;
    m_settings.setValue(kGroup + name, value);
    return true;
}

bool QSettingsBackend::commit()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
