#pragma once

#include <QByteArrayView>
#include <QStringView>

#if defined(__SSE2__)
#include <bit>
#include <emmintrin.h>
#endif

// Where the lines of a text or of 8-bit bytes are: breaks at CR LF, at a lone CR and at a lone
// LF; a break at the very end adds no empty line; an empty text has no lines. The bytes must be
// in an encoding in which CR and LF bytes are always those characters (UTF-8 and the single-byte
// code pages). Each break is found with one pass over the text before it, sixteen bytes at a time
// where the processor has SSE2.
namespace LineSpans {

namespace Detail {

template <class Unit> bool isBreak(Unit c)
{
    return c == Unit('\r') || c == Unit('\n');
}

#if defined(__SSE2__)
// A bit for each byte of the sixteen at `at` that is CR or LF (two bits for a UTF-16 unit).
inline unsigned breakBits(const char *at, __m128i cr, __m128i lf)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
}

inline unsigned breakBits(const char16_t *at, __m128i cr, __m128i lf)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf))));
}

template <class Unit> __m128i splat(char c)
{
    if constexpr (sizeof(Unit) == 1)
        return _mm_set1_epi8(c);
    else
        return _mm_set1_epi16(c);
}
#endif

// Index of the first CR or LF at or after `from`; `size` when there is none.
template <class Unit> qsizetype findBreak(const Unit *units, qsizetype size, qsizetype from)
{
    qsizetype at = from;
#if defined(__SSE2__)
    constexpr qsizetype Block = 16 / sizeof(Unit);
    const __m128i cr = splat<Unit>('\r');
    const __m128i lf = splat<Unit>('\n');
    for (; at + Block <= size; at += Block) {
        if (const unsigned bits = breakBits(units + at, cr, lf); bits != 0)
            return at + std::countr_zero(bits) / qsizetype(sizeof(Unit));
    }
#endif
    while (at < size && !isBreak(units[at]))
        ++at;
    return at;
}

inline qsizetype findBreak(QStringView text, qsizetype from)
{
    return findBreak(text.utf16(), text.size(), from);
}

inline qsizetype findBreak(QByteArrayView bytes, qsizetype from)
{
    return findBreak(bytes.data(), bytes.size(), from);
}

} // namespace Detail

// Calls `line(start, length)` for each line of `text` (a QStringView or a QByteArrayView), in
// order.
template <class View, class Line> void forEach(View text, Line line)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        const qsizetype end = Detail::findBreak(text, start);
        line(start, end - start);
        if (end == size)
            return;
        start = end + 1;
        if (text[end] == u'\r' && start < size && text[start] == u'\n')
            ++start;
    }
}

// How many lines forEach() finds.
template <class View> qsizetype count(View text)
{
    qsizetype lines = 0;
    forEach(text, [&](qsizetype, qsizetype) { ++lines; });
    return lines;
}

} // namespace LineSpans
