#pragma once

#include "text/LineCursor.h"
#include "text/TextReplacement.h"

#include <QList>
#include <QString>

// A field label of AllSoft notifications ("ФИО:", "Телефон:", ...), at which a line that runs
// several fields together is split, so that each field starts a line of its own.
class AllSoftLabel {
public:
    explicit AllSoftLabel(QString text, QList<TextReplacement> cleaning = {});

    const QString &text() const { return m_text; }

    // When the label occurs in the current line after its first character, the line is cut
    // before the label's first occurrence: the head (trailing blanks kept) stays the current
    // line, the label and everything after it, cleaned, are inserted as the next line. A label
    // at the very start of the line, or absent, changes nothing. `lineMask` is a CharacterMask
    // that has every character of the current line (it may have more); the label is not looked
    // for when the mask rules it out.
    void splitAt(LineCursor &lines, quint64 lineMask = ~quint64(0)) const;

private:
    QString m_text;
    QList<TextReplacement> m_cleaning; // applied to the moved text
    quint64 m_mask;                    // CharacterMask of the text
};
