/*
 * Copies between open devices block by block, passing each block through writeAll().
 */
#include "DeviceCopy.h"

#include <QIODevice>

namespace DeviceCopy {

QString writeAll(QIODevice &to, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 written = to.write(bytes.data(), bytes.size());
        // Zero counts as an error too, since the loop would otherwise never end.
        if (written <= 0)
            return to.errorString();
        bytes = bytes.sliced(written);
    }
    return {};
}

QString copyAll(QIODevice &from, QIODevice &to)
{
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        // With 2.5 MiB to read and full reads, the blocks are 1, 1 and 0.5 MiB, and a fourth read
        // returning 0 ends the copy.
        const qint64 got = from.read(block.data(), kBlock);
        if (got < 0)
            return from.errorString();
        if (got == 0)
            return {};
        if (QString error = writeAll(to, QByteArrayView(block.constData(), got)); !error.isEmpty())
            return error;
    }
}

} // namespace DeviceCopy
