#include "TabCaptions.h"

#include <QEvent>
#include <QTabWidget>

TabCaptions::TabCaptions(QTabWidget *tabs) : QObject(tabs), m_tabs(tabs) {}

void TabCaptions::follow(QTabWidget *tabs)
{
    auto *follower = new TabCaptions(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        page->setWindowTitle(tabs->tabText(i));
        if (!page->toolTip().isEmpty())
            tabs->setTabToolTip(i, page->toolTip());
        // Qt draws the current tab even when it is hidden, squeezed into the bar's corner: a
        // hidden tab keeps no caption of its own (its page still holds it).
        if (!tabs->isTabVisible(i))
            tabs->setTabText(i, QString());
        page->installEventFilter(follower);
    }
}

bool TabCaptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only these two events are looked at: others also come while the tab widget is destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowTitleChange && type != QEvent::ToolTipChange)
        return false;
    auto *page = static_cast<QWidget *>(watched);
    const int index = m_tabs->indexOf(page);
    if (index >= 0 && type == QEvent::WindowTitleChange && m_tabs->isTabVisible(index))
        m_tabs->setTabText(index, page->windowTitle());
    else if (index >= 0)
        m_tabs->setTabToolTip(index, page->toolTip());
    return false;
}
