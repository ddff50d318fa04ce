#pragma once

#include "export/orders/RecordCounts.h"

#include <QString>

// What the export run needs from the program that starts it, besides prompts: a progress
// display, a place to report record counts and a way to open the output folder. Every operation
// does nothing by default, so a program without windows can pass an ExportHost as it is.
class ExportHost {
public:
    virtual ~ExportHost() = default;

    // The progress display is shown at position 0, moved (0 to 99) and hidden. A window lets
    // itself handle its pending input in progressMoved(), so that it stays live during the run.
    virtual void progressShown() {}
    virtual void progressMoved(int position) { static_cast<void>(position); }
    virtual void progressHidden() {}

    // An export that appends records (the orders database) tells how many it added and skipped,
    // as soon as its writer is done and before any completion question or error box.
    virtual void recordsCounted(const RecordCounts &counts) { static_cast<void>(counts); }

    // Opens `folder` in the system's file manager; `folder` is the output folder exactly as the
    // user set it (an empty text stands for the current directory).
    virtual void openFolder(const QString &folder) { static_cast<void>(folder); }
};
