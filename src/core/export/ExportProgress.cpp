/*
 * Thins out the writer's row reports before they reach the host.
 */
#include "ExportProgress.h"

#include "ExportHost.h"

ExportProgress::ExportProgress(ExportHost &host, int rowCount) : m_host(host), m_rowCount(rowCount)
{
}

int ExportProgress::position(int row, int rowCount)
{
    // In int arithmetic, row * 100 would overflow beyond row 21,474,836.
    return static_cast<int>(static_cast<double>(row) * 100.0 / static_cast<double>(rowCount));
}

void ExportProgress::rowDone(int row)
{
    const int now = position(row, m_rowCount);
    // The counter advances only while the position stands still; a change reports at once and
    // restarts it.
    if (m_reported && now == m_lastPosition && ++m_unitsSinceReport < kPumpInterval)
        return;
    m_reported = true;
    m_lastPosition = now;
    m_unitsSinceReport = 0;
    m_host.progressMoved(now);
}

void ExportProgress::waiting()
{
    m_host.progressMoved(m_lastPosition);
}
