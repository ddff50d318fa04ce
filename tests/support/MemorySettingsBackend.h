#pragma once

#include "settings/SettingsBackend.h"

#include <QMap>

// Settings kept in memory. It can be told to refuse writing one value (and so every value the
// store writes after it) or to fail when committing.
class MemorySettingsBackend : public SettingsBackend {
public:
    std::optional<QVariant> read(const QString &name) const override;
    bool write(const QString &name, const QVariant &value) override;
    bool commit() override;

    void set(const QString &name, const QVariant &value) { m_values[name] = value; }
    bool contains(const QString &name) const { return m_values.contains(name); }
    QVariant value(const QString &name) const { return m_values.value(name); }
    const QMap<QString, QVariant> &values() const { return m_values; }

    void failWritingAt(const QString &name) { m_failAt = name; }
    void failCommit() { m_failCommit = true; }
    int commits() const { return m_commits; }

private:
    QMap<QString, QVariant> m_values;
    QString m_failAt;
    bool m_failCommit = false;
    int m_commits = 0;
};
