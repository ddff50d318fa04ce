#pragma once

#include <QLabel>

// A label that reads as a link (bold, blue, hand cursor) and reports a click with the left
// button.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString &text, QWidget *parent);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
