#include "WindowExportHost.h"

#include "BusyIndicators.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void WindowExportHost::progressShown()
{
    m_busy.showProgress();
    QCoreApplication::processEvents();
}

void WindowExportHost::progressMoved(int position)
{
    m_busy.setProgress(position);
    QCoreApplication::processEvents();
}

void WindowExportHost::progressHidden()
{
    m_busy.hideProgress();
}

void WindowExportHost::recordsCounted(const RecordCounts &counts)
{
    m_showRecords(counts);
}

bool WindowExportHost::openFolder(const QString &folder)
{
    // A relative folder (or none) is the current directory's, as it was for writing the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}
