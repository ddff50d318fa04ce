#include "EncodedLineWriter.h"

#include "common/TextCodec.h"
#include "DeviceCopy.h"

namespace {
// Characters gathered before they are encoded and written. Lines are never split across two
// blocks, so a block always ends on a whole character.
constexpr qsizetype kBlockChars = 64 * 1024;
} // namespace

EncodedLineWriter::EncodedLineWriter(QIODevice &device) : m_device(device)
{
    m_pending.reserve(kBlockChars + 1024);
}

void EncodedLineWriter::append(QStringView text)
{
    m_pending.append(text);
}

void EncodedLineWriter::append(QChar c)
{
    m_pending.append(c);
}

void EncodedLineWriter::endLine()
{
    m_pending.append(QLatin1String("\r\n"));
    flushIfFull();
}

void EncodedLineWriter::writeLine(QStringView text)
{
    append(text);
    endLine();
}

void EncodedLineWriter::flushIfFull()
{
    if (m_pending.size() >= kBlockChars)
        flush();
}

void EncodedLineWriter::flush()
{
    if (m_error.isEmpty() && !m_pending.isEmpty())
        m_error = DeviceCopy::writeAll(m_device, TextCodec::encodeForTextFile(m_pending));
    m_pending.resize(0);
}

bool EncodedLineWriter::finish()
{
    flush();
    return m_error.isEmpty();
}
