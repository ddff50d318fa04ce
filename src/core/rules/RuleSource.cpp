/*
 * Maps a line of the joined rule list back to its template with a binary search over the ascending
 * template starts.
 */
#include "RuleSource.h"

#include <algorithm>

RuleSource RuleSource::of(const QList<qsizetype> &templateStarts, qsizetype ruleCount,
                          qsizetype ruleLine)
{
    if (ruleLine < 0 || ruleLine >= ruleCount || templateStarts.isEmpty())
        return {};
    // The last template that starts at or before the line.
    const auto after = std::upper_bound(templateStarts.begin(), templateStarts.end(), ruleLine);
    const qsizetype index = (after - templateStarts.begin()) - 1;
    if (index < 0)
        return {};
    return {index, ruleLine - templateStarts.at(index)};
}
