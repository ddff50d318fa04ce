#pragma once

class ExportHost;

// Turns "unit of work of row i of n finished" into positions of the progress display: the
// integer part of i × 100 / n. The host hears of every change of position and, between changes,
// of every kPumpInterval-th unit, so that a window stays live without the cost of handling its
// input after every row of a large grid.
class ExportProgress {
public:
    static constexpr int kPumpInterval = 1024;

    ExportProgress(ExportHost &host, int rowCount);

    void rowDone(int row);
    // While the writer waits: the host hears the current position again, so that a window
    // handles its input meanwhile.
    void waiting();

    // The integer part of row × 100 / rowCount.
    static int position(int row, int rowCount);

private:
    ExportHost &m_host;
    int m_rowCount;
    int m_lastPosition = 0;
    bool m_reported = false;
    int m_unitsSinceReport = 0;
};
