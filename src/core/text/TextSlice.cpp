/*
 * Keeps each slice as a private head followed by a window into a text that many slices share
 * through one pointer. Cutting trims the head and moves the window's bounds, while a replacement
 * that changes something, or a head past its limit, builds a new shared text. A search tries
 * starts in the head first, then the window: by direct scan when it is short, by binary search in
 * a kept list of occurrences when it is long. Positions in the shared text are turned into
 * positions in the slice before they are returned.
 */
#include "TextSlice.h"

#include "CharacterMask.h"
#include "TextSearch.h"

#include <algorithm>
#include <QHash>
#include <vector>

namespace {
// Below this length a range is searched directly: cheaper than finding every occurrence in the
// whole shared text, and the cost stays bounded by the range's own length.
constexpr qsizetype DirectSearchLimit = 4096;
// A longer head is not worth keeping apart from the shared text.
constexpr qsizetype HeadLimit = 256;

QString concatenated(const QString &head, QStringView tail)
{
    QString text;
    text.reserve(head.size() + tail.size());
    text += head;
    text += tail;
    return text;
}

// Whether `pattern` starts at `at` of `head` followed by `tail`.
bool startsAt(QStringView head, QStringView tail, qsizetype at, QStringView pattern)
{
    // The pattern is split where the head ends. With head "ab", pattern "bcd" and `at` 1, inHead
    // is "b" and the tail must start with "cd".
    const QStringView inHead = head.sliced(at).first(std::min(head.size() - at, pattern.size()));
    return pattern.startsWith(inHead) && tail.startsWith(pattern.sliced(inHead.size()));
}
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
        // The returned reference points into the hash and may dangle after the next insertion, so
        // a caller has to finish with it before asking for another pattern.
        auto found = m_occurrences.find(pattern);
        if (found == m_occurrences.end())
            found = m_occurrences.insert(pattern, findAll(pattern));
        return *found;
    }

private:
    std::vector<qsizetype> findAll(const QString &pattern) const
    {
        std::vector<qsizetype> positions;
        const QStringView text(m_text);
        for (qsizetype at = TextSearch::find(text, pattern); at >= 0;) {
            positions.push_back(at);
            // Resumes one character after the hit, not after its end: "aa" in "aaa" gives 0 and 1.
            // A slice that begins at 1 needs that second entry. Positions come out ascending, as
            // the binary search requires.
            const qsizetype next = TextSearch::find(text.sliced(at + 1), pattern);
            at = next < 0 ? -1 : at + 1 + next;
        }
        return positions;
    }

    QString m_text;
    mutable QHash<QString, std::vector<qsizetype>> m_occurrences;
};

// `text` has been moved from by the time m_end is set, so the length is read from the shared text;
// m_shared must stay declared before m_end.
TextSlice::TextSlice(QString text)
    : m_shared(std::make_shared<const Shared>(std::move(text))), m_end(m_shared->text().size())
{
}

TextSlice TextSlice::prefixed(const QString &prefix, const TextSlice &text)
{
    TextSlice slice = text;
    slice.m_head = prefix + text.m_head;
    if (slice.m_head.size() > HeadLimit)
        return TextSlice(slice.toString());
    return slice;
}

QString TextSlice::toString() const
{
    return concatenated(m_head, range());
}

quint64 TextSlice::characterMask() const
{
    if (size() >= DirectSearchLimit)
        return ~quint64(0);
    return CharacterMask::of(m_head) | CharacterMask::of(range());
}

QStringView TextSlice::range() const
{
    // A default-constructed slice has no shared text, and its bounds are both 0.
    if (!m_shared)
        return {};
    return QStringView(m_shared->text()).sliced(m_begin, m_end - m_begin);
}

qsizetype TextSlice::indexOf(const QString &pattern) const
{
    if (pattern.isEmpty() || pattern.size() > size())
        return -1;
    // A start in the head precedes any start in the range, so a hit here is the first one overall.
    const qsizetype inHead = indexInHead(pattern);
    if (inHead >= 0)
        return inHead;
    const qsizetype inRange = indexInRange(pattern);
    return inRange < 0 ? -1 : m_head.size() + inRange;
}

bool TextSlice::containsOnce(const QString &pattern) const
{
    return !pattern.isEmpty() &&
           (indexInHead(pattern) >= 0 || TextSearch::contains(range(), pattern));
}

qsizetype TextSlice::indexInHead(const QString &pattern) const
{
    if (m_head.isEmpty())
        return -1;
    // An occurrence that starts on the head's last character takes at most pattern.size() - 1
    // characters from the range. The pattern must not be empty here; both callers check that.
    const QStringView reach = range().first(std::min(range().size(), pattern.size() - 1));
    const QChar first = pattern.front();
    for (qsizetype at = m_head.indexOf(first); at >= 0; at = m_head.indexOf(first, at + 1)) {
        if (startsAt(m_head, reach, at, pattern))
            return at;
    }
    return -1;
}

qsizetype TextSlice::indexInRange(const QString &pattern) const
{
    if (m_end - m_begin < DirectSearchLimit)
        return TextSearch::find(range(), pattern);
    const std::vector<qsizetype> &positions = m_shared->occurrences(pattern);
    // If the first occurrence at or after m_begin runs past m_end, so do all later ones, being
    // equally long. With positions 10 and 5000, length 3 and range 20 to 5002, the candidate 5000
    // ends at 5003 and the answer is -1.
    const auto first = std::lower_bound(positions.begin(), positions.end(), m_begin);
    if (first == positions.end() || *first + pattern.size() > m_end)
        return -1;
    return *first - m_begin;
}

TextSlice TextSlice::mid(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype rest = size() - position;
    count = count < 0 ? rest : std::min(count, rest);
    TextSlice slice;
    slice.m_shared = m_shared;
    // Splits the cut between head and range. With a head of 3 and a long range, mid(1, 4) takes 2
    // characters from each, while mid(5, 4) takes none from the head and starts 2 into the range.
    const qsizetype fromHead = std::clamp<qsizetype>(m_head.size() - position, 0, count);
    if (fromHead > 0)
        slice.m_head = m_head.sliced(position, fromHead);
    slice.m_begin = m_begin + std::max<qsizetype>(0, position - m_head.size());
    slice.m_end = slice.m_begin + count - fromHead;
    return slice;
}

TextSlice TextSlice::replaced(const QString &before, const QString &after) const
{
    // An empty `before` also ends here, since it is never found; QString::replace would insert
    // `after` between the characters.
    if (!contains(before))
        return *this;
    return TextSlice(toString().replace(before, after));
}
