#include "NaturalOrder.h"

#include <algorithm>
#include <numeric>
#include <QCollatorSortKey>

namespace {
QLocale collationLocale()
{
    const QLocale system;
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}
} // namespace

NaturalOrder::NaturalOrder() : m_collator(collationLocale())
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int NaturalOrder::compare(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b);
}

// Sorting compares each text many times, so each is turned into its collation key once and the
// keys, which compare as plain bytes, are sorted.
std::vector<int> NaturalOrder::sortedPositions(int count,
                                               const std::function<QString(int)> &textOf) const
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back(m_collator.sortKey(textOf(i)));
    std::vector<int> positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    return positions;
}

void NaturalOrder::sort(QStringList &texts) const
{
    const std::vector<int> positions =
        sortedPositions(static_cast<int>(texts.size()), [&texts](int i) { return texts[i]; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (int position : positions)
        sorted.append(texts[position]);
    texts = std::move(sorted);
}

int ComparePendingPaths(const QString &a, const QString &b)
{
    return NaturalOrder().compare(a, b);
}

int CompareByFileName(const FileEntry &a, const FileEntry &b)
{
    return NaturalOrder().compare(a.name, b.name);
}

int CompareByFullPath(const FileEntry &a, const FileEntry &b)
{
    return NaturalOrder().compare(a.fullPath(), b.fullPath());
}
