#include "TextSearch.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextSearch {

namespace {

// Whether `needle` stands at `at` of `text`, its first and last characters already matched.
bool middleMatches(const char16_t *text, qsizetype at, QStringView needle)
{
    return std::memcmp(text + at + 1, needle.utf16() + 1,
                       static_cast<size_t>(needle.size() - 2) * sizeof(char16_t)) == 0;
}

// Starts from `from` to `lastStart`, one at a time.
qsizetype findFrom(QStringView text, QStringView needle, qsizetype from, qsizetype lastStart)
{
    const char16_t *chars = text.utf16();
    const char16_t first = needle.utf16()[0];
    const char16_t last = needle.utf16()[needle.size() - 1];
    for (qsizetype at = from; at <= lastStart; ++at) {
        if (chars[at] == first && chars[at + needle.size() - 1] == last &&
            middleMatches(chars, at, needle))
            return at;
    }
    return -1;
}

#if defined(__SSE2__)
// Eight starts at a time: a start is looked at only when the needle's first and last characters
// both stand where they would. Returns -1 when no start before `*next`, which it sets, holds the
// needle.
qsizetype findInBlocks(QStringView text, QStringView needle, qsizetype lastStart, qsizetype *next)
{
    constexpr qsizetype Block = 8;
    const char16_t *chars = text.utf16();
    const qsizetype lastOffset = needle.size() - 1;
    const __m128i first = _mm_set1_epi16(static_cast<short>(needle.utf16()[0]));
    const __m128i last = _mm_set1_epi16(static_cast<short>(needle.utf16()[lastOffset]));
    qsizetype at = 0;
    for (; at + Block - 1 <= lastStart; at += Block) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i tails =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at + lastOffset));
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi16(heads, first), _mm_cmpeq_epi16(tails, last));
        // Two bits per character, both set where both characters match.
        for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(both)); bits != 0;) {
            const int bit = std::countr_zero(bits);
            const qsizetype candidate = at + bit / 2;
            if (middleMatches(chars, candidate, needle))
                return candidate;
            bits &= ~(3u << bit);
        }
    }
    *next = at;
    return -1;
}
#endif

} // namespace

qsizetype find(QStringView text, QStringView needle)
{
    if (needle.isEmpty() || needle.size() > text.size())
        return -1;
    if (needle.size() == 1)
        return text.indexOf(needle.front());
    const qsizetype lastStart = text.size() - needle.size();
    qsizetype from = 0;
#if defined(__SSE2__)
    if (const qsizetype found = findInBlocks(text, needle, lastStart, &from); found >= 0)
        return found;
#endif
    return findFrom(text, needle, from, lastStart);
}

} // namespace TextSearch
