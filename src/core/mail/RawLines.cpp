/*
 * Keeps a value in one of two forms, undecoded bytes or decoded lines: lines() switches it to the
 * second for good, while forEachPiece() and size() work on whichever form is present.
 */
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

void RawLines::forEachPiece(const std::function<void(QStringView piece, bool endsLine)> &use) const
{
    if (m_lines) {
        for (const QString &line : *m_lines)
            use(line, true);
    } else {
        CodePageText::forEachLinePiece(m_source, CodePage::Utf8, use);
    }
}

qsizetype RawLines::size() const
{
    return m_lines ? m_lines->size() : CodePageText::lineCount(m_source, CodePage::Utf8);
}

void RawLines::decode() const
{
    if (m_lines)
        return;
    m_lines = CodePageText::lines(m_source, CodePage::Utf8);
    // The lines now answer every call, so this value gives up its share of the bytes.
    m_source.clear();
}
