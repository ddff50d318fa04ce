/*
 * Prepares a line on each visit until preparing it changes nothing, then keeps its character mask
 * so that later searches can pass over it.
 */
#include "ScanLines.h"

#include "CharacterMask.h"

ScanLines::ScanLines(QStringList &lines, const LinePreparer &preparer)
    : m_lines(lines), m_preparer(preparer), m_states(static_cast<size_t>(lines.size()))
{
}

const QString &ScanLines::reach(qsizetype index)
{
    State &state = m_states[static_cast<size_t>(index)];
    if (state.settled)
        return m_lines.at(index);
    QString &line = m_lines[index];
    state.settled = !m_preparer.prepare(line);
    if (state.settled)
        state.mask = CharacterMask::of(line);
    return line;
}

bool ScanLines::mayHold(qsizetype index, quint64 needleMask) const
{
    const State &state = m_states[static_cast<size_t>(index)];
    // An unsettled line may still change, so no mask can rule it out yet.
    return !state.settled || CharacterMask::mayHold(state.mask, needleMask);
}
