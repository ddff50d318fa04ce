#include "RowTexts.h"

#include "ShortCopy.h"

#include <algorithm>
#include <cstring>

void RowTexts::clear()
{
    m_used = 0;
    m_ends.clear();
    m_fixedTexts = 0;
}

void RowTexts::append(QStringView text)
{
    const qsizetype size = text.size();
    char16_t *place = appendUninitialised(size);
    if (size > 0)
        ShortCopy::copy(place, text.utf16(), size_t(size) * sizeof(char16_t));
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
    const size_t fixedUnits = m_fixedTexts > 0 ? m_ends[size_t(m_fixedTexts - 1)] : 0;
    m_used = fixedUnits;
    m_ends.resize(size_t(m_fixedTexts));
    for (qsizetype i = other.m_fixedTexts; i < other.size(); ++i)
        append(other.at(i));
}

QStringView RowTexts::at(qsizetype index) const
{
    const size_t start = index > 0 ? m_ends[size_t(index - 1)] : 0;
    return QStringView(m_units.get() + start, qsizetype(m_ends[size_t(index)] - start));
}

RowView RowTexts::view(QStringView fileName, QByteArrayView messageKey)
{
    m_views.resize(m_ends.size());
    for (qsizetype i = 0; i < size(); ++i)
        m_views[size_t(i)] = at(i);
    const std::span<const QStringView> texts(m_views);
    return {fileName, texts.first(size_t(m_fixedTexts)), texts.subspan(size_t(m_fixedTexts)),
            messageKey};
}
