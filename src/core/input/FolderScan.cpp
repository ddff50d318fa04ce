#include "FolderScan.h"

#include "PathText.h"
#include "PendingFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

FolderScan::FolderScan(PendingFiles &pending, const ScanHooks &hooks)
    : m_pending(pending), m_hooks(hooks)
{
}

void FolderScan::scanFolder(const QString &folder, const QString &maskList, bool recurse,
                            bool showFolder)
{
    scan(PathText::withTrailingSeparator(folder), MaskList(maskList), recurse, showFolder);
}

void FolderScan::stepProgress()
{
    ++m_position;
    if (m_position >= 100)
        m_position = 1;
    m_hooks.reportProgress(m_position);
}

// Symbolic links are followed, so a link that points back up the tree would lead the scan round
// for ever; a folder reached a second time is skipped.
bool FolderScan::enter(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return true;
    if (m_entered.contains(canonical))
        return false;
    m_entered.insert(canonical);
    return true;
}

void FolderScan::scan(const QString &folder, const MaskList &masks, bool recurse, bool showFolder)
{
    if (!enter(folder))
        return;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            stepProgress();
            if (recurse && name != QLatin1String(".") && name != QLatin1String(".."))
                scan(folder + name + QDir::separator(), masks, recurse, showFolder);
        } else {
            if (masks.matches(name))
                m_pending.append(folder + name);
            if (showFolder)
                m_hooks.reportFolder(folder);
        }
        m_hooks.yield();
    }
    if (showFolder)
        m_hooks.reportFolder(QString());
}
