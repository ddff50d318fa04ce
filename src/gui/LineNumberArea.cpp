#include "LineNumberArea.h"

#include "NumberedTextEdit.h"

#include <QMouseEvent>

LineNumberArea::LineNumberArea(NumberedTextEdit &view) : QWidget(&view), m_view(view) {}

QSize LineNumberArea::sizeHint() const
{
    return {m_view.lineNumberAreaWidth(), 0};
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    m_view.paintLineNumbers(*event);
}

// A click on a number puts the cursor on the start of its line.
void LineNumberArea::mousePressEvent(QMouseEvent *event)
{
    m_view.selectLineAt(event->position().toPoint().y());
}
