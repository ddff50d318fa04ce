#pragma once

#include <QStringView>

// The exact, case-sensitive substring search of the rule scan and the line rewrites, tuned for
// what they meet most: short lines and short needles, most lines holding no match. It tests
// eight places at once for the needle's first and last characters (where the processor has
// SSE2) and compares the rest only where both match.
namespace TextSearch {

// Index of the first occurrence of `needle` in `text`, or -1. An empty needle is never found.
qsizetype find(QStringView text, QStringView needle);

inline bool contains(QStringView text, QStringView needle)
{
    return find(text, needle) >= 0;
}

} // namespace TextSearch
