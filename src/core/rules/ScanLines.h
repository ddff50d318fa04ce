#pragma once

#include "LinePreparer.h"
#include "text/CharacterMask.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

// The message lines as the rule scan reaches them. Each visit prepares the line again (see
// LinePreparer) until a preparation leaves it as it was: the line is settled then, no later visit
// can change it, and its character mask lets a search pass over it without looking at its text.
// Works on lines it does not own, whose number must not change while it lives.
class ScanLines {
public:
    ScanLines(QStringList &lines, const LinePreparer &preparer);

    qsizetype size() const { return m_lines.size(); }

    // Line `index` after this visit's preparation.
    const QString &reach(qsizetype index)
    {
        return state(index).settled ? m_lines.at(index) : prepare(index);
    }

    // What a rule looks for, as character masks (CharacterMask): a line that holds a text, or
    // one that equals a text. Nothing for what it does not look for.
    struct Target {
        std::optional<quint64> holding;
        std::optional<quint64> equalTo;
    };

    // The first line from `from` on that a scan for `target` must reach: one not settled, or one
    // whose mask does not rule the target out. size() when there is none.
    qsizetype nextCandidate(qsizetype from, const Target &target) const
    {
        const qsizetype count = size();
        while (from < count && !mayBe(state(from), target))
            ++from;
        return from;
    }

    // Prepares every line no visit has reached yet, once.
    void prepareUnreached();

private:
    struct State {
        bool settled = false;
        bool reached = false; // prepared on a visit at least once
        quint64 mask = 0;     // once settled
    };

    static bool mayBe(const State &line, const Target &target)
    {
        return !line.settled ||
               (target.holding && CharacterMask::mayHold(line.mask, *target.holding)) ||
               (target.equalTo && line.mask == *target.equalTo);
    }

    State &state(qsizetype index) { return m_states[static_cast<size_t>(index)]; }
    const State &state(qsizetype index) const { return m_states[static_cast<size_t>(index)]; }
    const QString &prepare(qsizetype index);

    QStringList &m_lines;
    const LinePreparer &m_preparer;
    std::vector<State> m_states;
};
