#pragma once

#include "parsing/ParsingObserver.h"

#include <QElapsedTimer>

class BusyIndicators;
class ResultGrid;

// Shows a parsing run on the busy indicators and keeps the window live: the progress bar moves
// once per file, and the window handles its pending input (the STOP click among it) between two
// files and while the run waits for its worker threads, at most every few milliseconds so that
// 100,000 small files do not spend their time in the event loop. The grid's rows are held back
// for the run and shown a few times a second: each showing repaints the grid, which would
// otherwise cost as much as the parsing. Lives on the stack of the run.
class WindowParsingObserver : public ParsingObserver {
public:
    // Often enough that the window repaints smoothly and answers a click at once.
    static constexpr qint64 kEventInterval = 15; // milliseconds
    // How often new rows appear in the grid during a run.
    static constexpr qint64 kRowsInterval = 200; // milliseconds

    WindowParsingObserver(BusyIndicators &busy, ResultGrid &grid);
    ~WindowParsingObserver() override;

    void filesStarting(qsizetype count) override;
    void fileLoaded(qsizetype index, int position) override;
    bool mayContinue() override;
    void idle() override;

private:
    BusyIndicators &m_busy;
    ResultGrid &m_grid;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceRows;
};
