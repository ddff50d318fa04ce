#include "RuleList.h"

#include "ResellerHooks.h"

#include <algorithm>

namespace {
// An empty line counts as blank, since all_of is true for an empty range.
bool isBlank(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
}
} // namespace

RuleList::RuleList(const QStringList &lines)
{
    append(lines);
}

void RuleList::append(const QStringList &lines)
{
    m_unchangedFor = 0;
    m_entries.reserve(m_entries.size() + lines.size());
    for (const QString &line : lines)
        m_entries.append(entryOf(line));
}

QStringList RuleList::lines() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.text);
    return result;
}

std::optional<QStringView> RuleList::contextLine(qsizetype index) const
{
    const std::optional<RuleLine> &own = rule(index);
    if (index == 0 || !own || own->kind() != RuleLine::Kind::Context)
        return std::nullopt;
    const QString &previous = line(index - 1);
    if (isBlank(previous) || RuleLine::hasMarker(previous))
        return std::nullopt;
    // The view points into the entry's own text, so it must not be used after that entry is
    // rewritten.
    return QStringView(previous);
}

bool RuleList::prepare(Reseller reseller, const ResellerHooks &hooks)
{
    const quint32 bit = quint32(1) << unsigned(reseller);
    if (&hooks == m_unchangedHooks && (m_unchangedFor & bit) != 0)
        return false;
    bool changed = false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // The hook works on a shared copy, so that an unchanged list is never detached.
        QString text = m_entries.at(i).text;
        if (!hooks.rewriteRuleLine(reseller, text))
            continue;
        m_entries[i] = entryOf(std::move(text));
        changed = true;
    }
    if (changed || &hooks != m_unchangedHooks)
        m_unchangedFor = 0;
    if (!changed) {
        m_unchangedHooks = &hooks;
        m_unchangedFor |= bit;
    }
    return changed;
}

RuleList::Entry RuleList::entryOf(QString text)
{
    // The split has to come first, because the next line moves the text away.
    std::optional<RuleLine> rule = RuleLine::split(text);
    return Entry{std::move(text), std::move(rule)};
}
