#pragma once

#include <QString>

// Files that are not regular files, made for a test in its own temporary folder.
namespace SpecialFile {

// Makes at `path` a node of `kind`: "folder", "fifo", "socket" (a bound Unix socket, its
// descriptor closed again) or "device" (a character device like /dev/full, numbers 1 and 7;
// making one needs a privilege). Returns the empty text, or why it could not be made.
QString make(const QString &kind, const QString &path);

// The kind of what is at `path`, not following a link: "folder", "fifo", "socket", "device",
// "file", "link", or "none".
QString kindOf(const QString &path);

} // namespace SpecialFile
