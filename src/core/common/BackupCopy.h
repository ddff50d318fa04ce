#pragma once

#include <QFileDevice>
#include <QString>

class QFile;

// The backup copy of an output file that is about to be replaced or extended. A backup never
// replaces anything and never writes through a link: in a folder that others may write, a link
// planted at the predictable backup name must not make the program overwrite the file it points
// to.
namespace BackupCopy {

// `backup` for `number` 1, otherwise `backup` with "_<number>" before the extension of its file
// name: "a_backup_05-03-24 14-07-09.csv" numbered 2 is "a_backup_05-03-24 14-07-09_2.csv".
QString numbered(const QString &backup, int number);

// Creates a new, empty file with `permissions` (less what the user's umask takes away) at the
// first free name of `backup`, `backup` numbered 2, 3 and so on; a name that anything holds (a
// file, a folder, a link, even a dangling one) is taken. The file is created exclusively and
// without following a link. On success `file` is open for writing on it and its path is
// returned; otherwise the empty text.
QString reserve(const QString &backup, QFile &file, QFileDevice::Permissions permissions);

// When a regular file exists at `file`, copies it to a new file reserved from `backup` with the
// same permissions. A failed copy leaves nothing behind. Returns the path of the copy, or the
// empty text when none was made.
QString make(const QString &file, const QString &backup);

} // namespace BackupCopy
