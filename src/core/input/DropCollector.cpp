/*
 * Works through the dropped paths in order and builds one pending list, which is sorted and handed
 * back only at the end. Folders and missing paths go to a scan, other paths are tested against the
 * masks and the mailbox rules, and a list file then overrides what was gathered before it. Rows of
 * two-column lists bypass the pending list and go straight into the grid.
 */
#include "DropCollector.h"

#include "EntryRecognition.h"
#include "FolderScan.h"
#include "grid/ResultGrid.h"
#include "InputMasks.h"
#include "PathText.h"
#include "PendingFiles.h"

#include <QFileInfo>

namespace {
// The text from the last "." of the name; empty when the name has none.
QString extensionOf(const QString &path)
{
    // Searching the name alone keeps a dot in a folder from counting: "/a.b/list" has no
    // extension.
    const QStringView name = QStringView(path).sliced(PathText::nameStart(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.sliced(dot).toString();
}

// A mailbox is taken whatever its name; a mail program's index beside one never is.
bool takesFile(const QString &path, const MaskList &masks)
{
    if (EntryRecognition::isIndexFile(path))
        return false;
    return masks.matches(path) || EntryRecognition::isMailboxFile(path);
}
} // namespace

DropCollector::DropCollector(ResultGrid &grid, const ScanHooks &hooks)
    : m_grid(grid), m_hooks(hooks)
{
}

DropCollector::Result DropCollector::collect(const QStringList &dropped)
{
    const QString maskList = InputMasks::dropMaskList();
    const MaskList masks(maskList);
    PendingFiles pending;
    for (const QString &path : dropped) {
        const QFileInfo info(path);
        const bool isFile = info.exists() && !info.isDir();
        if (!isFile) {
            m_hooks.reportProgress(0);
            // Each dropped folder gets a new scan object, so the progress position and the record
            // of entered folders start afresh.
            FolderScan(pending, m_hooks).scanFolder(path, maskList, true, false);
        } else if (takesFile(path, masks)) {
            pending.append(path);
        }
        // A folder named like a list file gets an empty extension and is never read as one.
        const QString extension = isFile ? extensionOf(path) : QString();
        if (extension == QLatin1String(".actl")) {
            pending.clear();
            const BatchLists::Lines list = BatchLists::readLines(path);
            if (list.failure)
                return {{}, list.failure};
            m_grid.appendRows(BatchLists::pairRows(list.lines));
        } else if (extension == QLatin1String(".bfl")) {
            // Also drops this list file itself if the masks took it above. Dropping a.eml, x.bfl
            // and b.eml in that order leaves the lines of x.bfl and b.eml.
            pending.clear();
            const BatchLists::Lines list = BatchLists::readBatchFileList(path);
            if (list.failure)
                return {{}, list.failure};
            pending.append(list.lines);
        }
        m_hooks.yield();
    }
    pending.sortNatural();
    return {pending.take(), std::nullopt};
}
