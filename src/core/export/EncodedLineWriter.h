#pragma once

#include <QString>
#include <QStringView>

class QIODevice;

// Writes text lines to a device in the encoding of the program's text files (TextCodec), each
// line ended with CR LF. Text is gathered in memory and written in large encoded blocks; the
// first failed write is remembered and everything after it is dropped.
class EncodedLineWriter {
public:
    explicit EncodedLineWriter(QIODevice &device);

    // Appends to the current line.
    void append(QStringView text);
    void append(QChar c);
    // Ends the current line with CR LF.
    void endLine();
    // A whole line.
    void writeLine(QStringView text);

    // Writes what is still gathered. Returns false when any write failed; error() then names
    // the cause.
    bool finish();
    QString error() const { return m_error; }

private:
    void flushIfFull();
    void flush();

    QIODevice &m_device;
    QString m_pending;
    QString m_error;
};
