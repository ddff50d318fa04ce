#pragma once

#include <QString>

// The backup copy of an output file that is about to be replaced or extended.
namespace BackupCopy {

// When a file exists at `file`, copies it to `backup`, replacing a file of that name; the copy
// is written beside `backup` first and renamed into place, so a failed copy leaves an earlier
// backup of that name whole. Returns true when the copy was made.
bool make(const QString &file, const QString &backup);

} // namespace BackupCopy
