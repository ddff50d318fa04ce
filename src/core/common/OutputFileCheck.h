#pragma once

#include <QString>

// What may stand at the path of a file the program is about to replace or extend. Links are
// followed: a link to a regular file is that file.
namespace OutputFileCheck {

// Why `path` cannot take an output file: "it is a folder, not a regular file" and the like for
// a folder, a device, a FIFO or a socket. Empty when nothing is there or a regular file is. The
// test opens nothing, so a device that the user may not open is named as what it is.
QString notRegularFile(const QString &path);

// True when a file exists at `path` whose owner may not write it. It is read-only to the program
// whoever runs it: a privileged user could replace it, but the user marked it as not to be
// changed.
bool isReadOnly(const QString &path);

} // namespace OutputFileCheck
