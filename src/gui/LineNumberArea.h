#pragma once

#include <QWidget>

class NumberedTextEdit;

// The margin of a NumberedTextEdit that shows its line numbers; the text view paints it.
class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(NumberedTextEdit &view);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    NumberedTextEdit &m_view;
};
