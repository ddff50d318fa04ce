#pragma once

#include <QSet>
#include <QString>
#include <utility>

// Which folders a folder scan may enter. Symbolic links are followed, so without these rules a
// link could lead a scan round for ever or out over the whole machine:
// - each folder is entered at most once, known by its device and inode whatever path leads there;
// - the kernel's folders (/proc, /sys, /dev and every mount of those kinds of file system) are
//   never entered: /proc alone links back to / once for every process;
// - the folder a scan starts from and all its ancestors up to / are never entered through a
//   link: a link to any of them would take the scan back over the folder it is scanning.
// A folder whose identity cannot be read may be entered (listing it will then find nothing).
class FolderVisits {
public:
    // Called as a scan starts from `folder` (which it then enters): its ancestors are off limits
    // until the next start. Folders entered by earlier scans stay entered.
    void start(const QString &folder);
    // True when the folder may be entered; it then counts as entered.
    bool enter(const QString &folder);

private:
    using FolderId = std::pair<quint64, quint64>; // device, inode

    QSet<FolderId> m_entered;
    QSet<FolderId> m_ancestors; // of the folder the current scan started from
};
