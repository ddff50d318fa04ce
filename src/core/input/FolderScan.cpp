/*
 * Walks a folder tree and appends what it finds to the pending list. scanFolder() handles the
 * starting folder, then scan() lists one folder and hands each entry to takeFolder() or
 * takeFile(); takeFolder() calls scan() again to go deeper. The progress position and the visited
 * folders belong to the object and carry over from one scanFolder() call to the next.
 */
#include "FolderScan.h"

#include "EntryRecognition.h"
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
    const QString start = PathText::withTrailingSeparator(folder);
    const MaskList masks(maskList);
    const bool maildir = EntryRecognition::isMaildir(start);
    if (maildir)
        m_pending.append(PathText::folderWithoutSeparator(start));
    // Must come before scan(), whose enter() call checks against the ancestors set here; those of
    // an earlier scan would otherwise still apply.
    m_visits.start(start);
    scan(start, {masks, recurse, showFolder}, maildir);
}

void FolderScan::stepProgress()
{
    ++m_position;
    if (m_position >= 100)
        m_position = 1;
    m_hooks.reportProgress(m_position);
}

void FolderScan::scan(const QString &folder, const Walk &walk, bool insideMaildir)
{
    if (!m_visits.enter(folder))
        return;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            stepProgress();
            // Taking "." would test the same folder again and add a Maildir a second time as its
            // own sub-folder.
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                takeFolder(folder, name, walk, insideMaildir);
        } else {
            if (!insideMaildir)
                takeFile(folder + name, name, walk.masks);
            if (walk.showFolder)
                m_hooks.reportFolder(folder);
        }
        m_hooks.yield();
    }
    if (walk.showFolder)
        m_hooks.reportFolder(QString());
}

void FolderScan::takeFolder(const QString &folder, const QString &name, const Walk &walk,
                            bool insideMaildir)
{
    static const QStringList maildirParts = {QStringLiteral("cur"), QStringLiteral("new"),
                                             QStringLiteral("tmp")};
    if (insideMaildir && maildirParts.contains(name))
        return;
    // The separator at the end is required: scan() builds file paths by plain joining of folder
    // and name.
    const QString path = folder + name + QDir::separator();
    if (EntryRecognition::isMaildir(path)) {
        m_pending.append(folder + name);
        if (walk.recurse)
            scan(path, walk, true);
    } else if (walk.recurse) {
        scan(path, walk, false);
    } else if (const QString exported = EntryRecognition::exportedMailboxFile(path);
               !exported.isEmpty()) {
        m_pending.append(exported);
    }
}

void FolderScan::takeFile(const QString &path, const QString &name, const MaskList &masks)
{
    // Comes before the masks, since one such as "*.*" would take "Inbox.msf".
    if (EntryRecognition::isIndexFile(name))
        return;
    if (masks.matches(name) || EntryRecognition::isMailboxFile(path))
        m_pending.append(path);
}
