/*
 * Ties the grid and the busy indicators to a parsing run for the object's lifetime: the destructor
 * releases the held-back rows, so leaving the run early releases them too.
 */
#include "WindowParsingObserver.h"

#include "BusyIndicators.h"
#include "grid/ResultGrid.h"

#include <QCoreApplication>

WindowParsingObserver::WindowParsingObserver(BusyIndicators &busy, ResultGrid &grid)
    : m_busy(busy), m_grid(grid)
{
    m_grid.holdBackRows(true);
    m_sinceEvents.start();
    m_sinceRows.start();
}

WindowParsingObserver::~WindowParsingObserver()
{
    m_grid.holdBackRows(false);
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
    if (m_sinceRows.elapsed() >= kRowsInterval) {
        m_grid.publishRows();
        m_sinceRows.restart();
    }
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so the time they took does not count towards the
    // next interval.
    m_sinceEvents.restart();
}
