#pragma once

#include "BatchLists.h"
#include "ScanHooks.h"

#include <optional>
#include <QStringList>

class ResultGrid;

// Turns the paths dropped on the window into the files to add, in natural order. Each item is
// taken in the order given:
// - a folder (or a path that does not exist) is scanned with all its sub-folders for every name
//   that matches the drop mask list and every mailbox (FolderScan);
// - any other path that matches the drop mask list is taken, and any mailbox file whatever its
//   name; a mail program's index file (*.msf) is not;
// - a file whose extension is exactly ".bfl" replaces everything taken so far by its lines;
// - a file whose extension is exactly ".actl" drops everything taken so far and appends its rows
//   to the result grid.
// Both list extensions compare with their letter case; "LIST.BFL" is an ordinary file.
class DropCollector {
public:
    struct Result {
        QStringList files; // sorted; empty after a failure
        std::optional<BatchLists::ReadFailure> failure;
    };

    DropCollector(ResultGrid &grid, const ScanHooks &hooks);

    // A list file that cannot be read ends the drop at once: no file of it is added (rows that
    // an earlier two-column list of the same drop appended stay).
    Result collect(const QStringList &dropped);

private:
    ResultGrid &m_grid;
    ScanHooks m_hooks;
};
