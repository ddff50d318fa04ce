#include "RowTexts.h"

#include "ShortCopy.h"

#include <algorithm>
#include <cstring>

void RowTexts::clear()
{
    // Not clear(): a shared list would be given a buffer of its own first.
    m_titles = QStringList();
    m_fixedCells = 0;
    m_used = 0;
    m_ends.clear();
}

void RowTexts::setTitles(const QStringList &titles, qsizetype fixedCells)
{
    m_titles = titles;
    m_fixedCells = std::clamp<qsizetype>(fixedCells, 0, titles.size());
}

void RowTexts::append(QStringView value)
{
    const qsizetype size = value.size();
    char16_t *place = appendUninitialised(size);
    if (size > 0)
        ShortCopy::copy(place, value.utf16(), size_t(size) * sizeof(char16_t));
}

char16_t *RowTexts::appendUninitialised(qsizetype size)
{
    const size_t start = m_used;
    if (start + size_t(size) > m_room) {
        const size_t room = std::max({start + size_t(size), 2 * m_room, size_t(256)});
        std::unique_ptr<char16_t[]> units = std::make_unique_for_overwrite<char16_t[]>(room);
        if (start > 0)
            std::memcpy(units.get(), m_units.get(), start * sizeof(char16_t));
        m_units = std::move(units);
        m_room = room;
    }
    m_used = start + size_t(size);
    m_ends.push_back(m_used);
    return m_units.get() + start;
}

void RowTexts::takeFields(const RowTexts &other)
{
    const qsizetype fixedValues = std::min(m_fixedCells, size());
    m_used = fixedValues > 0 ? m_ends[size_t(fixedValues - 1)] : 0;
    m_ends.resize(size_t(fixedValues));
    m_titles = m_titles.first(m_fixedCells) + other.m_titles.sliced(other.m_fixedCells);
    for (qsizetype i = other.m_fixedCells; i < other.size(); ++i)
        append(other.at(i));
}

QStringView RowTexts::at(qsizetype index) const
{
    const size_t start = index > 0 ? m_ends[size_t(index - 1)] : 0;
    return QStringView(m_units.get() + start, qsizetype(m_ends[size_t(index)] - start));
}

RowView RowTexts::view(QStringView fileName, QByteArrayView messageKey)
{
    const qsizetype cells = std::min(m_titles.size(), size());
    m_views.resize(size_t(cells) * 2);
    for (qsizetype i = 0; i < cells; ++i) {
        m_views[size_t(i) * 2] = m_titles.at(i);
        m_views[size_t(i) * 2 + 1] = at(i);
    }
    const std::span<const QStringView> texts(m_views);
    const size_t fixed = size_t(std::min(m_fixedCells, cells)) * 2;
    return {fileName, texts.first(fixed), texts.subspan(fixed), messageKey};
}
