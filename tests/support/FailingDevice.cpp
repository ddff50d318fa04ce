/*
 * Collects written blocks in memory until one does not fit into the remaining room.
 */
#include "FailingDevice.h"

FailingDevice::FailingDevice(qint64 capacity, QObject *parent)
    : QIODevice(parent), m_capacity(capacity)
{
    open(QIODevice::WriteOnly);
}

qint64 FailingDevice::readData(char *, qint64)
{
    return -1;
}

qint64 FailingDevice::writeData(const char *data, qint64 size)
{
    const qint64 room = m_capacity - m_written.size();
    // Refused as a whole: with room for 2, a block of 3 leaves nothing behind.
    if (room <= 0 || size > room) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    m_written.append(data, size);
    return size;
}
