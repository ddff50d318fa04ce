/*
 * Splits a rule-list line at its markers and classifies the result by which of the two outer texts
 * are empty.
 */
#include "RuleLine.h"

#include "text/CharacterMask.h"

namespace {
constexpr QStringView kOpen = u"{{";
constexpr QStringView kClose = u"}}";
} // namespace

// The mask is taken from m_left because left has been moved from; m_left must stay declared before
// m_leftMask.
RuleLine::RuleLine(QString left, QString fieldName, QString right)
    : m_left(std::move(left)), m_fieldName(std::move(fieldName)), m_right(std::move(right)),
      m_leftMask(CharacterMask::of(m_left))
{
}

std::optional<RuleLine> RuleLine::split(QStringView line)
{
    // Both searches start at the beginning of the line: "a}}b{{c" gives open 4 and close 1, so the
    // left text is "a}}b", the name is empty and the right text is "b{{c".
    const qsizetype open = line.indexOf(kOpen);
    const qsizetype close = line.indexOf(kClose);
    if (open < 0 || close < 0)
        return std::nullopt;
    // Negative when "}}" comes first: no field name then.
    const qsizetype nameLength = close - open - kOpen.size();
    return RuleLine(line.first(open).toString(),
                    nameLength > 0 ? line.sliced(open + kOpen.size(), nameLength).toString()
                                   : QString(),
                    line.sliced(close + kClose.size()).toString());
}

bool RuleLine::hasMarker(QStringView line)
{
    return line.contains(kOpen) || line.contains(kClose);
}

RuleLine::Kind RuleLine::kind() const
{
    if (m_left.isEmpty())
        return m_right.isEmpty() ? Kind::Context : Kind::FindsNothing;
    return m_right.isEmpty() ? Kind::Prefix : Kind::Delimited;
}
