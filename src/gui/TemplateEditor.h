#pragma once

#include "NumberedTextEdit.h"

#include <QStringList>

class TemplateHighlighter;

// The text of a template, numbered and coloured as the rules read it (TemplateHighlighter). The
// lines are those of the rule list: every row is a line, also an empty last one, and an empty
// text is a template without lines; characters are kept exactly (a no-break space stays one).
class TemplateEditor : public NumberedTextEdit {
    Q_OBJECT

public:
    explicit TemplateEditor(QWidget *parent = nullptr);

    // Shows `lines` as a text of its own: nothing to undo, not modified.
    void setLines(const QStringList &lines);
    QStringList lines() const;
    // The text of line `line` (from 0).
    QString line(int line) const;

    TemplateHighlighter &highlighter() const { return *m_highlighter; }

private:
    TemplateHighlighter *m_highlighter;
};
