/*
 * Moves a label, with the text after it, out of the current line into the next.
 */
#include "AllSoftLabel.h"

void AllSoftLabel::splitAt(LineCursor &lines) const
{
    TextSlice &line = lines.current();
    const qsizetype at = line.indexOf(m_text);
    // A cut at 0 would leave an empty line before the label.
    if (at <= 0)
        return;
    lines.insertAfter(TextReplacement::applyAll(line.mid(at), m_cleaning));
    line = line.left(at);
}
