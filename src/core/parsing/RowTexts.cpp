#include "RowTexts.h"

#include <algorithm>

void RowTexts::clear()
{
    m_units.clear();
    m_ends.clear();
    m_fixedTexts = 0;
}

void RowTexts::append(QStringView text)
{
    std::copy(text.utf16(), text.utf16() + text.size(), appendUninitialised(text.size()));
}

char16_t *RowTexts::appendUninitialised(qsizetype size)
{
    const size_t start = m_units.size();
    m_units.resize(start + size_t(size));
    m_ends.push_back(m_units.size());
    return m_units.data() + start;
}

void RowTexts::takeFields(const RowTexts &other)
{
    const size_t fixedUnits = m_fixedTexts > 0 ? m_ends[size_t(m_fixedTexts - 1)] : 0;
    m_units.resize(fixedUnits);
    m_ends.resize(size_t(m_fixedTexts));
    for (qsizetype i = other.m_fixedTexts; i < other.size(); ++i)
        append(other.at(i));
}

QStringView RowTexts::at(qsizetype index) const
{
    const size_t start = index > 0 ? m_ends[size_t(index - 1)] : 0;
    return QStringView(m_units.data() + start, qsizetype(m_ends[size_t(index)] - start));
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
