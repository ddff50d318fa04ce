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
    rankCharacters();
}

void NaturalOrder::rankCharacters()
{
    QStringList characters;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if ((c < u'A' || c > u'Z') && (c < u'1' || c > u'9'))
            characters.append(QString(QChar(c)));
    }
    std::stable_sort(
        characters.begin(), characters.end(),
        [this](const QString &a, const QString &b) { return m_collator.compare(a, b) < 0; });
    quint8 rank = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i > 0 && m_collator.compare(characters[i - 1], characters[i]) != 0)
            ++rank;
        m_rank[characters[i].front().unicode()] = rank;
    }
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        m_rank[c] = m_rank[c - u'A' + u'a'];
    for (char16_t c = u'1'; c <= u'9'; ++c)
        m_rank[c] = m_rank[u'0'];
}

bool NaturalOrder::isPlainAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

namespace {
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Compares the digit runs that start at a[i] and b[j] by value and moves past them.
int compareNumbers(QStringView a, qsizetype &i, QStringView b, qsizetype &j)
{
    while (i < a.size() && a[i] == QLatin1Char('0'))
        ++i;
    while (j < b.size() && b[j] == QLatin1Char('0'))
        ++j;
    const qsizetype startA = i;
    const qsizetype startB = j;
    while (i < a.size() && isDigit(a[i]))
        ++i;
    while (j < b.size() && isDigit(b[j]))
        ++j;
    if (i - startA != j - startB)
        return i - startA < j - startB ? -1 : 1;
    return a.sliced(startA, i - startA).compare(b.sliced(startB, j - startB));
}
} // namespace

int NaturalOrder::comparePlain(QStringView a, QStringView b) const
{
    // Paths share long beginnings: skip the identical characters at once, but start again at
    // the beginning of a digit run that the difference falls into.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < common && a[same] == b[same])
        ++same;
    while (same > 0 && isDigit(a[same - 1]))
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareNumbers(a, i, b, j))
                return order < 0 ? -1 : 1;
            continue;
        }
        const quint8 rankA = m_rank[a[i].unicode()];
        const quint8 rankB = m_rank[b[j].unicode()];
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

int NaturalOrder::compare(const QString &a, const QString &b) const
{
    if (isPlainAscii(a) && isPlainAscii(b))
        return comparePlain(a, b);
    return m_collator.compare(a, b);
}

// The plain comparison as bytes: each character becomes its rank, each digit run the rank of "0",
// its length without leading zeros (two bytes) and its digits, so that comparing two keys byte
// by byte gives comparePlain's order.
QByteArray NaturalOrder::plainKey(QStringView text) const
{
    QByteArray key;
    key.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            key.append(char(m_rank[text[i++].unicode()]));
            continue;
        }
        while (i < text.size() && text[i] == QLatin1Char('0'))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        const qsizetype length = std::min<qsizetype>(i - start, 0xFFFF);
        key.append(char(m_rank[u'0'])).append(char(length >> 8)).append(char(length & 0xFF));
        for (qsizetype d = start; d < i; ++d)
            key.append(char(text[d].unicode()));
    }
    return key;
}

namespace {
// One item to sort: the eight key bytes after the beginning that all keys share, big-endian,
// held beside the position so that most comparisons never touch the keys themselves.
struct Sortable {
    quint64 head;
    int position;
};

quint64 headOf(const QByteArray &key, qsizetype from)
{
    quint64 head = 0;
    for (qsizetype i = from; i < from + 8; ++i)
        head = (head << 8) | (i < key.size() ? quint8(key[i]) : 0);
    return head;
}

std::vector<int> sortByKeys(const std::vector<QByteArray> &keys)
{
    qsizetype shared = keys.empty() ? 0 : keys.front().size();
    for (const QByteArray &key : keys) {
        qsizetype same = 0;
        while (same < shared && same < key.size() && key[same] == keys.front()[same])
            ++same;
        shared = same;
    }
    std::vector<Sortable> items;
    items.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        items.push_back({headOf(keys[i], shared), static_cast<int>(i)});
    std::stable_sort(items.begin(), items.end(), [&keys](const Sortable &a, const Sortable &b) {
        if (a.head != b.head)
            return a.head < b.head;
        return keys[a.position] < keys[b.position];
    });
    std::vector<int> positions;
    positions.reserve(items.size());
    for (const Sortable &item : items)
        positions.push_back(item.position);
    return positions;
}
} // namespace

// When every text is plain ASCII, their plain keys are sorted. Otherwise each text is turned into
// its collation key once and those are sorted. The two orders are never mixed within one sort.
std::vector<int> NaturalOrder::sortedPositions(int count,
                                               const std::function<QString(int)> &textOf) const
{
    std::vector<QString> texts;
    texts.reserve(count);
    bool plain = true;
    for (int i = 0; i < count; ++i) {
        texts.push_back(textOf(i));
        plain = plain && isPlainAscii(texts.back());
    }
    if (plain) {
        std::vector<QByteArray> keys;
        keys.reserve(count);
        for (const QString &text : texts)
            keys.push_back(plainKey(text));
        return sortByKeys(keys);
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (const QString &text : texts)
        keys.push_back(m_collator.sortKey(text));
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

int comparePaths(const QString &a, const QString &b)
{
    return NaturalOrder().compare(a, b);
}

int compareEntriesByName(const FileEntry &a, const FileEntry &b)
{
    return NaturalOrder().compare(a.name, b.name);
}

int compareEntriesByPath(const FileEntry &a, const FileEntry &b)
{
    return NaturalOrder().compare(a.fullPath(), b.fullPath());
}
