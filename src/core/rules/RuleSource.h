#pragma once

#include <QList>

// Where a line of a rule list comes from, when the rule list holds several templates one after
// the other: the template (its index in the order they were read) and the line in it, from 0.
struct RuleSource {
    qsizetype templateIndex = -1;
    qsizetype line = -1;

    // The source of line `ruleLine` of a rule list of `ruleCount` lines whose templates start at
    // `templateStarts` (ascending; a template without lines starts where the next one does).
    // Nothing (-1, -1) for a line outside the list.
    static RuleSource of(const QList<qsizetype> &templateStarts, qsizetype ruleCount,
                         qsizetype ruleLine);

    bool operator==(const RuleSource &) const = default;
};
