#pragma once

#include <cstring>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Reads what FrameWriter wrote. A read past the end, or a length that does not fit, makes the
// reader fail: every later read gives zeros and empty values, and ok() says false.
class FrameReader {
public:
    explicit FrameReader(QByteArrayView in) : m_in(in) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_in.size(); }

    template <class Number> Number number()
    {
        Number value{};
        if (take(sizeof value))
            std::memcpy(&value, m_in.data() + m_at - qsizetype(sizeof value), sizeof value);
        return value;
    }

    FrameReader &operator>>(bool &value)
    {
        value = number<quint8>() != 0;
        return *this;
    }
    FrameReader &operator>>(qint32 &value)
    {
        value = number<qint32>();
        return *this;
    }
    FrameReader &operator>>(qint64 &value)
    {
        value = number<qint64>();
        return *this;
    }
    FrameReader &operator>>(QString &text)
    {
        const qint32 length = number<qint32>();
        text = QString();
        if (length > 0 && take(qsizetype(length) * 2)) {
            text = QString(length, Qt::Uninitialized);
            std::memcpy(text.data(), m_in.data() + m_at - qsizetype(length) * 2,
                        size_t(length) * 2);
        } else if (length == 0) {
            text = QString(QLatin1StringView("")); // empty, not null
        }
        return *this;
    }
    // The code units of a text as they lie in the frame, unaligned (copy them with memcpy): empty
    // for a null or empty text, and when the reader fails.
    QByteArrayView textUnits()
    {
        const qint32 length = number<qint32>();
        if (length <= 0 || !take(qsizetype(length) * 2))
            return {};
        return m_in.sliced(m_at - qsizetype(length) * 2, qsizetype(length) * 2);
    }
    FrameReader &operator>>(QByteArray &bytes)
    {
        const qint32 length = number<qint32>();
        bytes = QByteArray();
        if (length >= 0 && take(length))
            bytes = QByteArray(m_in.data() + m_at - length, length);
        return *this;
    }
    FrameReader &operator>>(QStringList &texts)
    {
        const qint32 count = number<qint32>();
        texts.clear();
        for (qint32 i = 0; i < count && m_ok; ++i) {
            QString text;
            *this >> text;
            texts.append(text);
        }
        return *this;
    }

private:
    // Moves past `bytes` bytes when they are there.
    bool take(qsizetype bytes)
    {
        if (!m_ok || bytes < 0 || bytes > m_in.size() - m_at) {
            m_ok = false;
            return false;
        }
        m_at += bytes;
        return true;
    }

    QByteArrayView m_in;
    qsizetype m_at = 0;
    bool m_ok = true;
};
