#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace DeviceCopy {

// Writes all of `bytes`, going on after a short write (a file system may take part of a block
// before it reports why it takes no more). Returns an empty text on success, otherwise the
// device's error.
QString writeAll(QIODevice &to, QByteArrayView bytes);

// Copies everything that remains to be read from `from` to `to`, in blocks. Returns an empty
// text on success, otherwise the failing device's error.
QString copyAll(QIODevice &from, QIODevice &to);

} // namespace DeviceCopy
