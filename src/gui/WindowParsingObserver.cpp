#include "WindowParsingObserver.h"

#include "BusyIndicators.h"

#include <QCoreApplication>

namespace {
// Often enough that the window repaints smoothly and answers a click at once.
constexpr qint64 kEventInterval = 15; // milliseconds
} // namespace

WindowParsingObserver::WindowParsingObserver(BusyIndicators &busy) : m_busy(busy)
{
    m_sinceEvents.start();
}

void WindowParsingObserver::filesStarting(qsizetype)
{
    m_busy.showProgress();
}

void WindowParsingObserver::fileLoaded(qsizetype, int position)
{
    m_busy.setProgress(position);
    idle();
}

bool WindowParsingObserver::mayContinue()
{
    return m_busy.runMayContinue();
}

void WindowParsingObserver::idle()
{
    if (m_sinceEvents.elapsed() < kEventInterval)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}
