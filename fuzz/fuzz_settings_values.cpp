// The settings store's value parsing. The input is one stored value a line, for the settings in
// their stored order; a line's first character gives the type the store hands out ("s" text,
// "i" whole number, "u" unsigned, "b" Boolean, "d" floating point, "l" list of texts split at
// ",", "y" bytes, anything else: missing), the rest is the value. What loads must save and load
// again as the same settings, and the output-name history must keep its items.
#include "FuzzSupport.h"
#include "settings/FileNameListFormat.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QHash>

namespace {

class MemoryBackend : public SettingsBackend {
public:
    std::optional<QVariant> read(const QString &name) const override
    {
        const auto it = m_values.constFind(name);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }
    bool write(const QString &name, const QVariant &value) override
    {
        m_values.insert(name, value);
        return true;
    }
    bool commit() override { return true; }
    bool operator==(const MemoryBackend &other) const { return m_values == other.m_values; }

private:
    QHash<QString, QVariant> m_values;
};

std::optional<QVariant> storedValue(const QString &line)
{
    const QString text = line.mid(1);
    switch (line.isEmpty() ? char16_t(0) : line.front().unicode()) {
    case 's':
        return QVariant(text);
    case 'i':
        return QVariant(text.toLongLong());
    case 'u':
        return QVariant(text.toULongLong());
    case 'b':
        return QVariant(!text.isEmpty() && text != QLatin1String("0"));
    case 'd':
        return QVariant(text.toDouble());
    case 'l':
        return QVariant(text.split(QLatin1Char(',')));
    case 'y':
        return QVariant(text.toUtf8());
    default:
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(FuzzSupport::viewOf(data, size)).split(u'\n');
    const QStringList names = SettingsStore::names();
    MemoryBackend machine;
    MemoryBackend user;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QVariant> value = storedValue(lines[i]);
        if (value && i < names.size())
            user.write(names[i], *value);
        else if (value && i == names.size())
            machine.write(QStringLiteral("Language"), *value);
    }
    const AppSettings loaded = SettingsStore::load(machine, user).settings;

    MemoryBackend saved;
    if (!SettingsStore::save(loaded, saved))
        std::abort();
    const SettingsStore::LoadResult again = SettingsStore::load(machine, saved);
    MemoryBackend savedAgain;
    if (!again.wrongTypeValues.isEmpty() || !SettingsStore::save(again.settings, savedAgain) ||
        !(savedAgain == saved))
        std::abort(); // saved settings load and save as they were

    const QStringList history = FileNameListFormat::split(loaded.FileNameList);
    if (FileNameListFormat::split(FileNameListFormat::join(history)) != history)
        std::abort(); // the history keeps its items
    return 0;
}
