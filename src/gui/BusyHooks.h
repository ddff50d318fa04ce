#pragma once

#include "input/ScanHooks.h"

#include <QElapsedTimer>

class BusyIndicators;

// Connects a long input operation to the busy indicators. Between two items the window
// processes its pending events, at most every few milliseconds so that 100,000 items do not
// spend their time in the event loop. Lives on the stack of the operation it serves.
class BusyHooks {
public:
    explicit BusyHooks(BusyIndicators &busy);

    // Progress goes to ProgressBar1; with `showFolder`, the folder being read to LabelPath.
    ScanHooks hooks(bool showFolder);

private:
    void yield();

    BusyIndicators &m_busy;
    QElapsedTimer m_sinceEvents;
};
