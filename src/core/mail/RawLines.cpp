#include "RawLines.h"

#include "CodePageText.h"

RawLines RawLines::decodedFrom(QByteArray bytes)
{
    RawLines raw;
    raw.m_source = std::move(bytes);
    raw.m_lines.reset();
    return raw;
}

QStringList &RawLines::lines()
{
    decode();
    return *m_lines;
}

const QStringList &RawLines::lines() const
{
    decode();
    return *m_lines;
}

void RawLines::forEach(const std::function<void(const QString &line)> &use) const
{
    if (m_lines) {
        for (const QString &line : *m_lines)
            use(line);
    } else {
        CodePageText::forEachLine(m_source, CodePage::Utf8, use);
    }
}

qsizetype RawLines::size() const
{
    qsizetype count = 0;
    forEach([&count](const QString &) { ++count; });
    return count;
}

void RawLines::decode() const
{
    if (m_lines)
        return;
    m_lines = CodePageText::lines(m_source, CodePage::Utf8);
    m_source.clear();
}
