/*
 * Holds the lines in two stacks with the current line between them, so that advance moves one line
 * across and takeLines joins both again in order.
 */
#include "LineCursor.h"

LineCursor::LineCursor(const QStringList &lines)
{
    m_pending.reserve(lines.size());
    // Filled backwards, which puts the first line at back(), where taking it is cheap.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        m_pending.emplace_back(*line);
}

bool LineCursor::advance()
{
    // Before the first advance there is no current line to finish.
    if (m_hasCurrent)
        m_finished.push_back(std::move(m_current));
    m_hasCurrent = !m_pending.empty();
    if (m_hasCurrent)
        m_current = takeNext();
    return m_hasCurrent;
}

TextSlice LineCursor::takeNext()
{
    // Requires hasNext(), since an empty vector has no back().
    TextSlice line = std::move(m_pending.back());
    m_pending.pop_back();
    return line;
}

void LineCursor::insertAfter(TextSlice line)
{
    m_pending.push_back(std::move(line));
}

QStringList LineCursor::takeLines()
{
    if (m_hasCurrent)
        m_finished.push_back(std::move(m_current));
    m_hasCurrent = false;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_finished.size() + m_pending.size()));
    for (const TextSlice &line : m_finished)
        lines.append(line.toString());
    for (auto line = m_pending.crbegin(); line != m_pending.crend(); ++line)
        lines.append(line->toString());
    m_finished.clear();
    m_pending.clear();
    return lines;
}
