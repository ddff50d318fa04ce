/*
 * Puts a margin with line numbers and coloured marks beside a plain text editor. The margin is a
 * widget of its own, laid over the space that updateMarginWidth() reserves; updateMargin() keeps
 * it in step with the text and resizeEvent() places it. Lines are block numbers counted from zero
 * throughout, and only the painted number adds one.
 */
#include "NumberedTextEdit.h"

#include "LineNumberArea.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace {
constexpr int kMarkDiameter = 7;
constexpr int kPadding = 4;
} // namespace

NumberedTextEdit::NumberedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), m_margin(new LineNumberArea(*this))
{
    // Without wrapping each block takes one row, which showLine() needs to use a line number as a
    // scroll position.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &NumberedTextEdit::updateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &NumberedTextEdit::updateMargin);
    updateMarginWidth();
}

int NumberedTextEdit::lineNumberAreaWidth() const
{
    int digits = 1;
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    return kPadding + kMarkDiameter + kPadding +
           fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3) + kPadding;
}

void NumberedTextEdit::updateMarginWidth()
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void NumberedTextEdit::updateMargin(const QRect &rect, int dy)
{
    // A non-zero dy means the text was scrolled, and the margin's pixels move by the same amount;
    // otherwise only the strip beside the changed area is repainted.
    if (dy != 0)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
}

void NumberedTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    m_margin->setGeometry(contents.left(), contents.top(), lineNumberAreaWidth(),
                          contents.height());
}

void NumberedTextEdit::setLineMarks(QHash<int, QColor> marks)
{
    // The marks are replaced as a whole and keyed by line number, so they do not move along when
    // lines are inserted or removed.
    m_marks = std::move(marks);
    m_margin->update();
}

void NumberedTextEdit::paintLineNumbers(const QPaintEvent &event)
{
    QPainter painter(m_margin);
    painter.fillRect(event.rect(), palette().color(QPalette::AlternateBase));
    painter.setRenderHint(QPainter::Antialiasing);
    const int width = m_margin->width();
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    // The content offset turns document coordinates into viewport ones, which the margin shares
    // vertically. Blocks above the damaged area still advance top but are not drawn.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event.rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event.rect().top()) {
            const int line = block.blockNumber();
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(0, top, width - kPadding, lineHeight, Qt::AlignRight,
                             QString::number(line + 1));
            if (const auto mark = m_marks.constFind(line); mark != m_marks.constEnd()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(*mark);
                // Centres the dot on the row: at a line height of 17 it starts (17 - 7) / 2 = 5
                // pixels down.
                painter.drawEllipse(kPadding, top + (lineHeight - kMarkDiameter) / 2, kMarkDiameter,
                                    kMarkDiameter);
            }
        }
        top += height;
        block = block.next();
    }
}

void NumberedTextEdit::selectLineAt(int y)
{
    QTextCursor cursor = cursorForPosition(QPoint(0, y));
    cursor.movePosition(QTextCursor::StartOfBlock);
    setTextCursor(cursor);
    setFocus();
}

void NumberedTextEdit::showLine(int line, int start, int length)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    const int first = std::clamp(start, 0, block.length() - 1);
    cursor.setPosition(block.position() + first);
    if (length > 0) {
        // The end stays inside the line: with 10 characters, start 8 and length 5 select up to 10,
        // not 13. A length of zero leaves a bare cursor.
        const int last = std::clamp(first + length, first, block.length() - 1);
        cursor.setPosition(block.position() + last, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
    // Brought to the middle of the view rather than its edge, with some of its neighbours.
    const int rows = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()));
    verticalScrollBar()->setValue(std::max(0, line - rows / 2));
    // Also scrolls sideways if the cursor lies beyond the edge of a long line.
    ensureCursorVisible();
}

int NumberedTextEdit::currentLine() const
{
    return textCursor().blockNumber();
}
