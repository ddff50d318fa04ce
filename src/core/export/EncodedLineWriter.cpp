#include "EncodedLineWriter.h"

#include "common/DeviceCopy.h"
#include "common/TextCodec.h"

EncodedLineWriter::EncodedLineWriter(QIODevice &device) : m_device(device)
{
    m_pending.reserve(kBlockChars + 1024);
}

void EncodedLineWriter::flush()
{
    if (m_error.isEmpty() && !m_pending.empty())
        m_error = DeviceCopy::writeAll(m_device, TextCodec::encodeForTextFile(m_pending));
    m_pending.clear();
}

bool EncodedLineWriter::finish()
{
    flush();
    return m_error.isEmpty();
}
