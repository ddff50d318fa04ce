/*
 * Walks the possible starts and stops at the first full match or where the needle no longer fits.
 */
#include "TextSearch.h"

namespace TextSearch {

qsizetype find(QStringView text, QStringView needle)
{
    if (needle.isEmpty() || needle.size() > text.size())
        return -1;
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    // For a text of 10 and a needle of 4 this is 6; from a later start, sliced() would run past
    // the end.
    const qsizetype lastStart = text.size() - needle.size();
    for (qsizetype at = text.indexOf(first); at >= 0 && at <= lastStart;
         at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

} // namespace TextSearch
