/*
 * Removes a pattern from text that arrives in pieces, including occurrences that only form where
 * pieces meet or a removal closes up. The characters stay in one array and are chained by previous
 * and next indexes, so a removal only changes links. appendStripped drops the occurrences inside a
 * piece and notes each seam as a gap; strip then searches around the gaps alone. Its own removals
 * leave new gaps, which the next call to strip examines.
 */
#include "PatternStripper.h"

#include <algorithm>

PatternStripper::PatternStripper(QString pattern) : m_pattern(std::move(pattern)) {}

void PatternStripper::appendStripped(QStringView piece)
{
    // Marks the seam between the earlier text and this piece, where an occurrence may span both.
    markGap();
    qsizetype from = 0;
    for (qsizetype at = piece.indexOf(m_pattern); at >= 0; at = piece.indexOf(m_pattern, from)) {
        for (QChar character : piece.sliced(from, at - from))
            link(character);
        markGap();
        from = at + m_pattern.size();
    }
    for (QChar character : piece.sliced(from))
        link(character);
}

void PatternStripper::strip()
{
    std::vector<qsizetype> starts;
    for (qsizetype gap : m_gaps)
        findAcross(gap, starts);
    // Cleared before the removals, because removeAt records new gaps in the same list.
    m_gaps.clear();
    std::sort(starts.begin(), starts.end());
    // Two gaps inside one occurrence find the same start, and it must be unlinked only once.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // In text order, so that the character before each occurrence is still in the text.
    for (qsizetype start : starts)
        removeAt(start);
}

QString PatternStripper::text() const
{
    QString text;
    text.reserve(m_characters.size());
    // No first index is stored, so it is found by walking back from the last character.
    qsizetype first = m_last;
    while (first != None && m_previous[first] != None)
        first = m_previous[first];
    for (qsizetype at = first; at != None; at = m_next[at])
        text.append(m_characters[at]);
    return text;
}

void PatternStripper::link(QChar character)
{
    const qsizetype at = m_characters.size();
    m_characters.append(character);
    m_previous.push_back(m_last);
    m_next.push_back(None);
    if (m_last != None)
        m_next[m_last] = at;
    m_last = at;
}

void PatternStripper::findAcross(qsizetype gap, std::vector<qsizetype> &starts) const
{
    if (m_next[gap] == None)
        return;
    qsizetype start = gap;
    // Tries every start whose occurrence would cross the gap: for a pattern of four characters,
    // the gap itself and the two before it.
    for (qsizetype back = 0; back + 1 < m_pattern.size() && start != None; ++back) {
        if (occursAt(start))
            starts.push_back(start);
        start = m_previous[start];
    }
}

bool PatternStripper::occursAt(qsizetype start) const
{
    qsizetype at = start;
    for (QChar expected : m_pattern) {
        if (at == None || m_characters[at] != expected)
            return false;
        at = m_next[at];
    }
    return true;
}

void PatternStripper::removeAt(qsizetype start)
{
    qsizetype end = start;
    for (qsizetype i = 1; i < m_pattern.size(); ++i)
        end = m_next[end];
    const qsizetype before = m_previous[start];
    const qsizetype after = m_next[end];
    if (before != None)
        m_next[before] = after;
    if (after != None)
        m_previous[after] = before;
    else
        m_last = before;
    // At the start of the text nothing comes before the removed part, so no seam arises.
    if (before != None)
        m_gaps.push_back(before);
}

void PatternStripper::markGap()
{
    if (m_last != None && (m_gaps.empty() || m_gaps.back() != m_last))
        m_gaps.push_back(m_last);
}
