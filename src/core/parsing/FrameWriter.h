#pragma once

#include "ShortCopy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Appends values to a frame of the worker protocol in the machine's own byte order (both ends
// are the same build on the same machine): numbers as they are in memory, a text as its length in
// UTF-16 code units (-1 for a null text) and its code units, bytes as their length and the bytes,
// a list as its length and its items. Read back with FrameReader. `out` grows a few kilobytes at
// a time while the writer writes, and has the size of what was written when the writer goes.
class FrameWriter {
public:
    explicit FrameWriter(QByteArray &out) : m_out(out), m_end(out.size()) {}
    ~FrameWriter() { m_out.truncate(m_end); }
    FrameWriter(const FrameWriter &) = delete;
    FrameWriter &operator=(const FrameWriter &) = delete;

    template <class Number> FrameWriter &number(Number value)
    {
        put(&value, sizeof value);
        return *this;
    }

    FrameWriter &operator<<(bool value) { return number(quint8(value)); }
    FrameWriter &operator<<(qint32 value) { return number(value); }
    FrameWriter &operator<<(qint64 value) { return number(value); }
    FrameWriter &operator<<(const QString &text)
    {
        number(qint32(text.isNull() ? -1 : text.size()));
        put(text.utf16(), size_t(text.size()) * 2);
        return *this;
    }
    FrameWriter &operator<<(const QByteArray &bytes)
    {
        number(qint32(bytes.isNull() ? -1 : bytes.size()));
        put(bytes.constData(), size_t(bytes.size()));
        return *this;
    }
    FrameWriter &operator<<(const QStringList &texts)
    {
        number(qint32(texts.size()));
        for (const QString &text : texts)
            *this << text;
        return *this;
    }

private:
    void put(const void *data, size_t size)
    {
        if (size == 0)
            return;
        // The array's room itself grows geometrically.
        if (m_end + qsizetype(size) > m_out.size())
            m_out.resize(m_end + qsizetype(size) + kStep);
        ShortCopy::copy(m_out.data() + m_end, data, size);
        m_end += qsizetype(size);
    }

    static constexpr qsizetype kStep = 4096;
    QByteArray &m_out;
    qsizetype m_end; // of what was written
};
