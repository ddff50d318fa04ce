/*
 * Prepares message lines in place and records for each whether later visits can skip that work.
 */
#include "ScanLines.h"

ScanLines::ScanLines(QStringList &lines, const LinePreparer &preparer)
    : m_lines(lines), m_preparer(preparer), m_states(static_cast<size_t>(lines.size()))
{
}

const QString &ScanLines::prepare(qsizetype index)
{
    State &line = state(index);
    QString &text = m_lines[index];
    // Taken before the preparation and kept only when that changes nothing, so a stored mask
    // always fits the text.
    const quint64 mask = CharacterMask::of(text);
    line.reached = true;
    line.settled = !m_preparer.prepare(text, mask);
    if (line.settled)
        line.mask = mask;
    return text;
}

void ScanLines::prepareUnreached()
{
    for (qsizetype i = 0; i < size(); ++i) {
        if (!state(i).reached)
            prepare(i);
    }
}
