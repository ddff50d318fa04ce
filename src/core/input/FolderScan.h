#pragma once

#include "FolderVisits.h"
#include "MaskList.h"
#include "ScanHooks.h"

#include <QString>

class PendingFiles;

// Gathers the full paths of the files under a folder whose names match a mask list, in the order
// the file system lists them, depth first. Hidden and system files are included. A folder that
// cannot be listed adds nothing, silently.
//
// Mailboxes are taken whatever the masks say (EntryRecognition): an mbox file, found by its name
// or its content, as a file; a Maildir as the folder itself, never its files. The mailboxes that
// lie directly in a folder are taken like its files, with or without sub-folders: a Maildir, and
// the folder of an Apple Mail export (its file "mbox"). A Maildir's own cur, new and tmp folders
// are never entered, its other sub-folders (further Maildirs) only with `recurse`; a picked
// folder that is itself a Maildir is taken, with the Maildirs directly in it. Index files beside
// mailboxes (*.msf) are never taken.
//
// Links to folders are followed, but no folder is entered twice, none of the kernel's (/proc,
// /sys, /dev), and no link leads back to the folder scanned or above it (FolderVisits).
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
    struct Walk {
        const MaskList &masks;
        bool recurse;
        bool showFolder;
    };

    // `insideMaildir`: the folder is a Maildir, whose files and cur, new and tmp are no entries.
    void scan(const QString &folder, const Walk &walk, bool insideMaildir);
    void takeFolder(const QString &folder, const QString &name, const Walk &walk,
                    bool insideMaildir);
    void takeFile(const QString &path, const QString &name, const MaskList &masks);
    void stepProgress();

    PendingFiles &m_pending;
    ScanHooks m_hooks;
    int m_position = 0;
    FolderVisits m_visits; // over every scan of this object
};
