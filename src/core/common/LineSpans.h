#pragma once

#include <algorithm>
#include <cstring>
#include <QByteArrayView>
#include <QStringView>

// Where the lines of a text or of 8-bit bytes are: breaks at CR LF, at a lone CR and at a lone
// LF; a break at the very end adds no empty line; an empty text has no lines. The bytes must be
// in an encoding in which CR and LF bytes are always those characters (UTF-8 and the single-byte
// code pages). Each search is vectorised and reads any part of the input once.
namespace LineSpans {

namespace Detail {

inline qsizetype find(QStringView text, char16_t c, qsizetype from)
{
    return text.indexOf(QChar(c), from);
}

inline qsizetype find(QByteArrayView bytes, char16_t c, qsizetype from)
{
    const void *at = std::memchr(bytes.data() + from, char(c), size_t(bytes.size() - from));
    return at ? static_cast<const char *>(at) - bytes.data() : -1;
}

inline bool isLineFeed(QStringView text, qsizetype i)
{
    return text[i] == QLatin1Char('\n');
}

inline bool isLineFeed(QByteArrayView bytes, qsizetype i)
{
    return bytes[i] == '\n';
}

} // namespace Detail

// Calls `line(start, length)` for each line of `text` (a QStringView or a QByteArrayView), in
// order.
template <class View, class Line> void forEach(View text, Line line)
{
    const qsizetype size = text.size();
    const auto next = [&](char16_t c, qsizetype from) {
        const qsizetype at = from < size ? Detail::find(text, c, from) : -1;
        return at < 0 ? size : at;
    };
    qsizetype start = 0;
    qsizetype cr = next(u'\r', 0);
    qsizetype lf = next(u'\n', 0);
    while (start < size) {
        const qsizetype end = std::min(cr, lf);
        line(start, end - start);
        if (end == size)
            return;
        start = end + 1;
        if (end == cr && start < size && Detail::isLineFeed(text, start))
            ++start;
        if (cr < start)
            cr = next(u'\r', start);
        if (lf < start)
            lf = next(u'\n', start);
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
