#pragma once

#include "export/ExportHost.h"

class BusyIndicators;

// The export run's host in the window: progress on ProgressBar1, the window's pending input
// handled at each progress report (so it repaints and stays live), and the output folder opened
// in the desktop's file manager.
class WindowExportHost : public ExportHost {
public:
    explicit WindowExportHost(BusyIndicators &busy) : m_busy(busy) {}

    void progressShown() override;
    void progressMoved(int position) override;
    void progressHidden() override;
    void openFolder(const QString &folder) override;

private:
    BusyIndicators &m_busy;
};
