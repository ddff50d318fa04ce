#pragma once

#include <QColor>
#include <QHash>
#include <QPlainTextEdit>

class LineNumberArea;

// A plain text view with the number of each line, counted from 1, in a margin on its left. A line
// may carry a mark: a small disc of its colour beside the number (what a rule found, a line a rule
// matched). Lines do not wrap, so that each numbered line is one row. Only the visible lines are
// painted, so a text of many thousands of lines scrolls and edits as fast as a short one.
class NumberedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NumberedTextEdit(QWidget *parent = nullptr);

    // Marks lines (index from 0) with a colour; replaces the marks set before.
    void setLineMarks(QHash<int, QColor> marks);
    const QHash<int, QColor> &lineMarks() const { return m_marks; }

    // Puts the cursor at the start of line `line` (from 0), selects the span [start, start +
    // length) of it when length > 0, and scrolls the line into the middle of the view.
    void showLine(int line, int start = 0, int length = 0);
    // The line (from 0) of the cursor.
    int currentLine() const;

    // For the margin.
    int lineNumberAreaWidth() const;
    void paintLineNumbers(const QPaintEvent &event);
    void selectLineAt(int y);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMarginWidth();
    void updateMargin(const QRect &rect, int dy);

    LineNumberArea *m_margin;
    QHash<int, QColor> m_marks;
};
