/*
 * Cuts the current line at a label and puts the cleaned rest after it as the next line.
 */
#include "AllSoftLabel.h"

#include "text/CharacterMask.h"

AllSoftLabel::AllSoftLabel(QString text, QList<TextReplacement> cleaning)
    : m_text(std::move(text)), m_cleaning(std::move(cleaning)), m_mask(CharacterMask::of(m_text))
{
}

void AllSoftLabel::splitAt(LineCursor &lines, quint64 lineMask) const
{
    if (!CharacterMask::mayHold(lineMask, m_mask))
        return;
    TextSlice &line = lines.current();
    const qsizetype at = line.indexOf(m_text);
    // 0 means that the line already starts with the label: a cut there would leave an empty
    // current line.
    if (at <= 0)
        return;
    // The tail is taken before the line is shortened, since afterwards it would be gone.
    lines.insertAfter(TextReplacement::applyAll(line.mid(at), m_cleaning));
    line = line.left(at);
}
