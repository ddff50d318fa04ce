#pragma once

#include "TextEncoding.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

class QIODevice;

// Writes text lines to a device in the given encoding (by default that of the program's text
// files, TextCodec), each line ended with CR LF. Text is gathered in memory and written in large
// encoded blocks; the first failed write is remembered and everything after it is dropped.
class EncodedLineWriter {
public:
    explicit EncodedLineWriter(QIODevice &device, TextEncoding encoding = TextEncoding::TextFile);

    // Appends to the current line.
    void append(QStringView text) { m_pending.append(text.utf16(), size_t(text.size())); }
    void append(std::u16string_view text) { m_pending.append(text); }
    void append(char16_t c) { m_pending.push_back(c); }
    // Ends the current line with CR LF.
    void endLine()
    {
        m_pending.append(u"\r\n", 2);
        if (m_pending.size() >= kBlockChars)
            flush();
    }
    // A whole line.
    void writeLine(QStringView text)
    {
        append(text);
        endLine();
    }

    // Writes what is still gathered. Returns false when any write failed; error() then names
    // the cause.
    bool finish();
    QString error() const { return m_error; }

private:
    // Characters gathered before they are encoded and written. Blocks end with a line, so a
    // block always ends on a whole character.
    static constexpr size_t kBlockChars = 64 * 1024;

    void flush();

    QIODevice &m_device;
    TextEncoding m_encoding;
    std::u16string m_pending; // plain appends: this is the inner loop of every text export
    QString m_error;
};
