#pragma once

#include "NumberedTextEdit.h"
#include "rules/FieldExplanation.h"

#include <QList>
#include <QStringList>

// The lines of a message as the rules saw them, read-only and numbered from 1, one row per line:
// a line a rule took its value from is tinted and marked, its cut value highlighted; a line equal
// to a context line, and one that held a rule's left text without its right text, are tinted in
// colours of their own.
class MessageLinesView : public NumberedTextEdit {
    Q_OBJECT

public:
    explicit MessageLinesView(QWidget *parent = nullptr);

    // Shows `lines` (the view is left as it is when they are the lines shown already) and marks
    // what `fields` found in them.
    void show(const QStringList &lines, const QList<FieldExplanation> &fields);
    void clearLines();
    // Selects what `field` found (its cut value, or the line it stopped at) and scrolls it into
    // view; a field that found no line changes nothing.
    void showField(const FieldExplanation &field);
    const QStringList &lines() const { return m_lines; }

private:
    void mark(const QList<FieldExplanation> &fields);

    QStringList m_lines;
};
