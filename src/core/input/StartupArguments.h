#pragma once

#include "BatchLists.h"
#include "ScanHooks.h"

#include <QStringList>
#include <vector>

// The files that the program's arguments name, as both the window and the command line take
// them, in natural order:
// - "/inputfile=PATH" (the prefix in any letter case) reads PATH as a batch file list and takes
//   its lines;
// - a folder (or a path that does not exist) is scanned with all its sub-folders for
//   "*.eml;*.msg;*.txt" and for mailboxes (FolderScan);
// - the URL of an IMAP folder (imap:// or imaps://) is taken as it is;
// - any other path that has no ".actl" in it is taken when it matches "*.eml;*.msg;*.txt" (both
//   tests without regard to letter case) or is a mailbox file (EntryRecognition).
// Paths keep their letter case and form exactly as given.
namespace StartupArguments {

struct Result {
    QStringList files;
    std::vector<BatchLists::ReadFailure> failures; // batch file lists that could not be read
    // The arguments, other than batch file lists, that name nothing on disk, as given. The
    // window passes over them; the command line reports them.
    QStringList missing;
};

Result collect(const QStringList &arguments, const ScanHooks &hooks = {});

} // namespace StartupArguments
