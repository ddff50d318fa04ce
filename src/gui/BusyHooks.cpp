/*
 * Turns the callbacks of a scan into updates of the busy indicators and into regular event
 * processing.
 */
#include "BusyHooks.h"

#include "BusyIndicators.h"

#include <QCoreApplication>

namespace {
// Often enough that the window repaints smoothly and answers clicks at once.
constexpr qint64 kEventInterval = 15; // milliseconds
} // namespace

BusyHooks::BusyHooks(BusyIndicators &busy) : m_busy(busy)
{
    m_sinceEvents.start();
}

ScanHooks BusyHooks::hooks(bool showFolder)
{
    ScanHooks result;
    // The callbacks capture `this`, so they must not be called after this object is gone.
    result.progress = [this](int position) {
        m_busy.setProgress(position);
    };
    if (showFolder) {
        result.showFolder = [this](const QString &folder) {
            if (folder.isEmpty())
                m_busy.clearPath();
            else
                m_busy.setPath(folder);
        };
    }
    result.idle = [this] {
        yield();
    };
    return result;
}

void BusyHooks::yield()
{
    if (m_sinceEvents.elapsed() < kEventInterval)
        return;
    QCoreApplication::processEvents();
    // Restarted after the events, so that time spent handling them does not count towards the
    // interval.
    m_sinceEvents.restart();
}
