/*
 * Gathers text as UTF-16 and encodes it block by block; finish() must come last, or the tail stays
 * unwritten.
 */
#include "EncodedLineWriter.h"

#include "common/DeviceCopy.h"
#include "common/TextCodec.h"

EncodedLineWriter::EncodedLineWriter(QIODevice &device, TextEncoding encoding)
    : m_device(device), m_encoding(encoding)
{
    m_pending.reserve(kBlockChars + 1024);
    // Gathered like any other character, so the mark leads the first block, even without lines.
    if (m_encoding == TextEncoding::Utf8WithByteOrderMark)
        m_pending.push_back(u'\uFEFF');
}

void EncodedLineWriter::flush()
{
    if (m_error.isEmpty() && !m_pending.empty()) {
        const QStringView text(m_pending.data(), qsizetype(m_pending.size()));
        m_error = DeviceCopy::writeAll(m_device, m_encoding == TextEncoding::Utf8WithByteOrderMark
                                                     ? text.toUtf8()
                                                     : TextCodec::encodeForTextFile(text));
    }
    // Cleared after an error too, so memory stays bounded.
    m_pending.clear();
}

bool EncodedLineWriter::finish()
{
    flush();
    return m_error.isEmpty();
}
