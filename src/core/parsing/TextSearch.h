#pragma once

#include <QStringView>

// The exact, case-sensitive substring search of the rule scan, tuned for what it meets most:
// short lines and short needles, most lines holding no match. It looks for the needle's first
// character with the vectorised character search and compares the rest only there.
namespace TextSearch {

// Index of the first occurrence of `needle` in `text`, or -1. An empty needle is never found.
qsizetype find(QStringView text, QStringView needle);

inline bool contains(QStringView text, QStringView needle)
{
    return find(text, needle) >= 0;
}

} // namespace TextSearch
