#pragma once

#include "CharacterMask.h"
#include "LinePreparer.h"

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

    // False when line `index`, as it stands, certainly does not hold a text whose character mask
    // is `needleMask` (CharacterMask).
    bool mayHold(qsizetype index, quint64 needleMask) const
    {
        const State &line = state(index);
        return !line.settled || CharacterMask::mayHold(line.mask, needleMask);
    }

private:
    struct State {
        bool settled = false;
        quint64 mask = 0; // once settled
    };

    State &state(qsizetype index) { return m_states[static_cast<size_t>(index)]; }
    const State &state(qsizetype index) const { return m_states[static_cast<size_t>(index)]; }
    const QString &prepare(qsizetype index);

    QStringList &m_lines;
    const LinePreparer &m_preparer;
    std::vector<State> m_states;
};
