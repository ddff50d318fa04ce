#pragma once

#include "MaskList.h"
#include "ScanHooks.h"

#include <QSet>
#include <QString>

class PendingFiles;

// Gathers the full paths of the files under a folder whose names match a mask list, in the order
// the file system lists them, depth first. Hidden and system files are included. A folder that
// cannot be listed adds nothing, silently.
class FolderScan {
public:
    FolderScan(PendingFiles &pending, const ScanHooks &hooks);

    // Appends folder + name of every matching file to the pending list; with `recurse`, each
    // sub-folder is scanned where the listing meets it. Every directory entry met ("." and ".."
    // included) moves the progress position on by one; past 99 it starts again at 1. With
    // `showFolder`, the folder is shown for every file met and cleared when its listing ends.
    // The position starts at 0 for each scan object.
    void scanFolder(const QString &folder, const QString &maskList, bool recurse, bool showFolder);

private:
    void scan(const QString &folder, const MaskList &masks, bool recurse, bool showFolder);
    void stepProgress();
    // False when this folder was already entered through another path (a link loop).
    bool enter(const QString &folder);

    PendingFiles &m_pending;
    ScanHooks m_hooks;
    int m_position = 0;
    QSet<QString> m_entered; // canonical paths of the folders scanned
};
