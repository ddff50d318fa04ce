#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

// Reading a whole regular file with the system's own calls: one open, one status query, the
// reads to its end and one close. QFile makes several more calls per file, which shows when the
// files are small and many.
namespace FileBytes {

// The content of the file at `path`, read to its end. Nothing when it is not a regular file or
// cannot be opened or read: the caller then reads it through QFile, which tells why.
std::optional<QByteArray> read(const QString &path);

} // namespace FileBytes
