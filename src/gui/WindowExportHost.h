#pragma once

#include "export/ExportHost.h"

#include <functional>

class BusyIndicators;

// The export run's host in the window: progress on ProgressBar1, the window's pending input
// handled at each progress report (so it repaints and stays live), the record counts handed to
// the page that shows them, and the output folder opened in the desktop's file manager.
class WindowExportHost : public ExportHost {
public:
    using ShowRecords = std::function<void(const RecordCounts &)>;

    WindowExportHost(BusyIndicators &busy, ShowRecords showRecords)
        : m_busy(busy), m_showRecords(std::move(showRecords))
    {
    }

    void progressShown() override;
    void progressMoved(int position) override;
    void progressHidden() override;
    void recordsCounted(const RecordCounts &counts) override;
    bool openFolder(const QString &folder) override;

private:
    BusyIndicators &m_busy;
    ShowRecords m_showRecords;
};
