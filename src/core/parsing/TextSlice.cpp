#include "TextSlice.h"

#include <algorithm>
#include <QHash>
#include <vector>

namespace {
// Below this length a slice is searched directly: cheaper than finding every occurrence in the
// whole shared text, and the cost stays bounded by the slice's own length.
constexpr qsizetype DirectSearchLimit = 4096;
} // namespace

// The text a family of slices is cut from, with the start of every occurrence (overlapping ones
// included) of each pattern that a long slice was searched for. Not thread-safe: one message's
// lines belong to one thread.
class TextSlice::Shared {
public:
    explicit Shared(QString text) : m_text(std::move(text)) {}

    const QString &text() const { return m_text; }

    const std::vector<qsizetype> &occurrences(const QString &pattern) const
    {
        auto found = m_occurrences.find(pattern);
        if (found == m_occurrences.end())
            found = m_occurrences.insert(pattern, findAll(pattern));
        return *found;
    }

private:
    std::vector<qsizetype> findAll(const QString &pattern) const
    {
        std::vector<qsizetype> positions;
        for (qsizetype at = m_text.indexOf(pattern); at >= 0; at = m_text.indexOf(pattern, at + 1))
            positions.push_back(at);
        return positions;
    }

    QString m_text;
    mutable QHash<QString, std::vector<qsizetype>> m_occurrences;
};

TextSlice::TextSlice(QString text)
    : m_shared(std::make_shared<const Shared>(std::move(text))), m_end(m_shared->text().size())
{
}

QStringView TextSlice::view() const
{
    if (!m_shared)
        return {};
    return QStringView(m_shared->text()).sliced(m_begin, size());
}

qsizetype TextSlice::indexOf(const QString &pattern) const
{
    if (pattern.isEmpty() || pattern.size() > size())
        return -1;
    if (size() < DirectSearchLimit)
        return view().indexOf(pattern);
    const std::vector<qsizetype> &positions = m_shared->occurrences(pattern);
    const auto first = std::lower_bound(positions.begin(), positions.end(), m_begin);
    if (first == positions.end() || *first + pattern.size() > m_end)
        return -1;
    return *first - m_begin;
}

TextSlice TextSlice::left(qsizetype count) const
{
    return mid(0, count);
}

TextSlice TextSlice::mid(qsizetype position, qsizetype count) const
{
    TextSlice slice = *this;
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype rest = size() - position;
    slice.m_begin = m_begin + position;
    slice.m_end = slice.m_begin + (count < 0 ? rest : std::min(count, rest));
    return slice;
}

TextSlice TextSlice::replaced(const QString &before, const QString &after) const
{
    if (!contains(before))
        return *this;
    return TextSlice(toString().replace(before, after));
}
