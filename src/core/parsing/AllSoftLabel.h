#pragma once

#include "LineCursor.h"
#include "TextReplacement.h"

#include <QList>
#include <QString>

// A field label of AllSoft notifications ("ФИО:", "Телефон:", ...), at which a line that runs
// several fields together is split, so that each field starts a line of its own.
class AllSoftLabel {
public:
    explicit AllSoftLabel(QString text, QList<TextReplacement> cleaning = {})
        : m_text(std::move(text)), m_cleaning(std::move(cleaning))
    {
    }

    const QString &text() const { return m_text; }

    // When the label occurs in the current line after its first character, the line is cut
    // before the label's first occurrence: the head (trailing blanks kept) stays the current
    // line, the label and everything after it, cleaned, are inserted as the next line. A label
    // at the very start of the line, or absent, changes nothing.
    void splitAt(LineCursor &lines) const;

private:
    QString m_text;
    QList<TextReplacement> m_cleaning; // applied to the moved text
};
