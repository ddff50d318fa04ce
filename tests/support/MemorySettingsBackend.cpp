/*
 * Keeps settings in a map and fails on request, at one name or at the commit.
 */
#include "MemorySettingsBackend.h"

std::optional<QVariant> MemorySettingsBackend::read(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySettingsBackend::write(const QString &name, const QVariant &value)
{
    if (!m_failAt.isEmpty() && name == m_failAt)
        return false;
    m_values[name] = value;
    return true;
}

// Failed commits count too, and values already written stay.
bool MemorySettingsBackend::commit()
{
    ++m_commits;
    return !m_failCommit;
}
