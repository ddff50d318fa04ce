#pragma once

#include <functional>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Replacing a file safely: the content goes to a temporary file beside the target, which is
// renamed into place only after a clean write. A failed or interrupted write leaves the previous
// file whole. Anything at the path that is not a regular file (a folder, a device, a FIFO, a
// socket) is refused and left alone.
namespace AtomicFile {

// Writes through `writeContent`, which returns false after a failed write (it may set
// `*error`). Returns an empty text on success, otherwise an error naming the file and the cause.
QString save(const QString &path,
             const std::function<bool(QIODevice &, QString *error)> &writeContent);

// Writes `bytes` as the whole new content of `path`. Same result as save().
QString save(const QString &path, QByteArrayView bytes);

} // namespace AtomicFile
