#include "RuleMatcher.h"

#include "mail/LoadedMessage.h"
#include "RawLineLookup.h"
#include "ResellerHooks.h"
#include "RuleLine.h"
#include "SoftSpaceRepair.h"
#include "text/CharacterMask.h"
#include "text/TextSearch.h"

RuleMatcher::RuleMatcher(LoadedMessage &message, Reseller reseller, const ResellerHooks &hooks)
    : m_message(message), m_reseller(reseller), m_hooks(hooks),
      m_softSpaceRepair(SoftSpaceRepair::appliesTo(message.extension)),
      m_preparer(hooks, reseller, m_softSpaceRepair), m_lines(message.lines, m_preparer)
{
}

QString RuleMatcher::apply(const RuleLine &rule, std::optional<QStringView> contextLine)
{
    const ScanLines::Target target = targetOf(rule, contextLine);
    for (qsizetype i = m_lines.nextCandidate(0, target); i < m_lines.size();
         i = m_lines.nextCandidate(i + 1, target)) {
        const QString &line = m_lines.reach(i);
        const qsizetype left = TextSearch::find(line, rule.left());
        if (left >= 0) {
            const qsizetype right = TextSearch::find(line, rule.right());
            if (right >= 0 || rule.right().isEmpty())
                return finish(cut(line, rule, left, right), i, rule.left());
        } else if (contextLine && line == *contextLine) {
            return contextValue(i);
        }
    }
    return noMatch();
}

ScanLines::Target RuleMatcher::targetOf(const RuleLine &rule,
                                        std::optional<QStringView> contextLine)
{
    ScanLines::Target target;
    // An empty left text is never found.
    if (!rule.left().isEmpty())
        target.holding = rule.leftMask();
    if (contextLine)
        target.equalTo = CharacterMask::of(*contextLine);
    return target;
}

QString RuleMatcher::cut(const QString &line, const RuleLine &rule, qsizetype left, qsizetype right)
{
    const qsizetype start = left + rule.left().size();
    if (rule.kind() == RuleLine::Kind::Prefix)
        return line.sliced(start);
    // The first right text may lie before the end of the left text: the value is empty then.
    const qsizetype length = right - start;
    return length > 0 ? line.sliced(start, length) : QString();
}

QString RuleMatcher::finish(QString value, qsizetype index, QStringView left)
{
    joinSoftBreaks(value, index);
    if (!value.contains(QLatin1Char('?')))
        return value;
    const QString replacement =
        RawLineLookup::find(m_message.rawLines.lines(), left, m_reseller, m_hooks);
    return replacement.isEmpty() ? lostCharacters() : replacement;
}

void RuleMatcher::joinSoftBreaks(QString &value, qsizetype index) const
{
    // A quoted-printable soft break: the value goes on in the next line, taken as it stands
    // (prepared only if a scan has reached it before).
    const QStringList &lines = m_message.lines;
    while (value.endsWith(QLatin1Char('='))) {
        value.remove(QLatin1Char('='));
        if (++index >= lines.size())
            break;
        value += lines.at(index);
    }
}

QString RuleMatcher::contextValue(qsizetype index) const
{
    const QStringList &lines = m_message.lines;
    QString value = index + 1 < lines.size() ? lines.at(index + 1) : QString();
    // The line after the context line may not have been prepared: it gets its own repair,
    // without the exception for links.
    if (m_softSpaceRepair)
        SoftSpaceRepair::repair(value);
    m_hooks.blankContextValue(m_reseller, value);
    return value;
}
