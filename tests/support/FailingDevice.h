#pragma once

#include <QByteArray>
#include <QIODevice>

// A write-only device that takes `capacity` bytes and then refuses every further write, like a
// disk that has filled up. What it took is kept.
class FailingDevice : public QIODevice {

public:
    explicit FailingDevice(qint64 capacity, QObject *parent = nullptr);

    const QByteArray &written() const { return m_written; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 m_capacity;
    QByteArray m_written;
};
