#pragma once

#include <QObject>

class QTabWidget;

// Gives every page of a tab widget its tab's caption as window title and its tab's tool tip as
// tool tip, and keeps the tab in step when a page's title or tool tip changes. The tab captions
// thus become properties of the pages, which the translator reaches like any other text. A hidden
// tab shows no caption: its page keeps it.
class TabCaptions : public QObject {
    Q_OBJECT

public:
    // Call once the pages are added; the follower lives as long as the tab widget.
    static void follow(QTabWidget *tabs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TabCaptions(QTabWidget *tabs);

    QTabWidget *m_tabs;
};
