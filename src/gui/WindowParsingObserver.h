#pragma once

#include "parsing/ParsingObserver.h"

#include <QElapsedTimer>

class BusyIndicators;

// Shows a parsing run on the busy indicators and keeps the window live: the progress bar moves
// once per file, and the window handles its pending input (the STOP click among it) between two
// files and while the run waits for its worker threads, at most every few milliseconds so that
// 100,000 small files do not spend their time in the event loop. Lives on the stack of the run.
class WindowParsingObserver : public ParsingObserver {
public:
    explicit WindowParsingObserver(BusyIndicators &busy);

    void filesStarting(qsizetype count) override;
    void fileLoaded(qsizetype index, int position) override;
    bool mayContinue() override;
    void idle() override;

private:
    BusyIndicators &m_busy;
    QElapsedTimer m_sinceEvents;
};
