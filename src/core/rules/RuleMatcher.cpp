/*
 * Finds the cell for one rule by walking the candidate lines that ScanLines offers, each prepared
 * as it is reached, and stopping at the first match. A left-text match goes through cut() and
 * finish(), which joins soft breaks and turns to the raw lines when the value holds "?"; a context
 * match goes through contextValue(), which does neither. The scans share the message's lines and
 * their settled state, so one rule sees what earlier ones prepared. The optional trace records the
 * path taken and does not affect the cell.
 */
#include "RuleMatcher.h"

#include "FieldExplanation.h"
#include "mail/LoadedMessage.h"
#include "RawLineLookup.h"
#include "ResellerHooks.h"
#include "RuleLine.h"
#include "SoftSpaceRepair.h"
#include "text/CharacterMask.h"
#include "text/TextSearch.h"

using Outcome = FieldExplanation::Outcome;

// Members are initialised in the order the class declares them: m_preparer needs
// m_softSpaceRepair, and m_lines keeps a reference to m_preparer, so that order must stay.
RuleMatcher::RuleMatcher(LoadedMessage &message, Reseller reseller, const ResellerHooks &hooks)
    : m_message(message), m_reseller(reseller), m_hooks(hooks),
      m_softSpaceRepair(SoftSpaceRepair::appliesTo(message.extension)),
      m_preparer(hooks, reseller, m_softSpaceRepair), m_lines(message.lines, m_preparer)
{
}

QString RuleMatcher::apply(const RuleLine &rule, std::optional<QStringView> contextLine,
                           FieldExplanation *trace)
{
    const ScanLines::Target target = targetOf(rule, contextLine);
    // A line not yet settled is a candidate for any target, so even a rule that looks for nothing
    // prepares such lines on its way.
    for (qsizetype i = m_lines.nextCandidate(0, target); i < m_lines.size();
         i = m_lines.nextCandidate(i + 1, target)) {
        const QString &line = m_lines.reach(i);
        const qsizetype left = TextSearch::find(line, rule.left());
        if (left >= 0) {
            const qsizetype right = TextSearch::find(line, rule.right());
            // An empty right text is accepted whatever find() returns for it.
            if (right >= 0 || rule.right().isEmpty()) {
                if (trace) {
                    trace->messageLine = i;
                    trace->valueStart = left + rule.left().size();
                }
                return finish(cut(line, rule, left, right), i, rule.left(), trace);
            }
            // The first line with the left text but no right text is noted for explainNoMatch();
            // the scan goes on, as a later line may hold both.
            if (trace && trace->messageLine < 0)
                trace->messageLine = i;
        } else if (contextLine && line == *contextLine) {
            // Reached only when the left text is not in this line, so a left-text match wins over
            // a context match.
            return contextValue(i, trace);
        }
    }
    if (trace)
        explainNoMatch(rule, contextLine, *trace);
    return noMatch();
}

ScanLines::Target RuleMatcher::targetOf(const RuleLine &rule,
                                        std::optional<QStringView> contextLine)
{
    ScanLines::Target target;
    // An empty left text is never found.
    if (!rule.left().isEmpty())
        target.holding = rule.leftMask();
    // Equal texts have equal masks, so a settled line with another mask cannot be the context
    // line. Equal masks prove nothing, which is why apply() still compares the texts.
    if (contextLine)
        target.equalTo = CharacterMask::of(*contextLine);
    return target;
}

QString RuleMatcher::cut(const QString &line, const RuleLine &rule, qsizetype left, qsizetype right)
{
    // In "Total: 88.20 EUR" with left "Total: " and right " EUR", left is 0 and right is 12: start
    // is 7, the length 5 and the value "88.20".
    const qsizetype start = left + rule.left().size();
    if (rule.kind() == RuleLine::Kind::Prefix)
        return line.sliced(start);
    // The first right text may lie before the end of the left text: the value is empty then.
    const qsizetype length = right - start;
    return length > 0 ? line.sliced(start, length) : QString();
}

QString RuleMatcher::finish(QString value, qsizetype index, QStringView left,
                            FieldExplanation *trace)
{
    // Taken before the join, so that the traced span covers only the part lying in the matched
    // line.
    if (trace)
        trace->valueLength = value.size();
    const qsizetype joined = joinSoftBreaks(value, index);
    if (trace) {
        trace->outcome = Outcome::Found;
        trace->joinedLines = joined;
    }
    // Tested after the join, so a "?" from a joined line counts too. The replacement then takes
    // the place of the whole value.
    if (!value.contains(QLatin1Char('?')))
        return value;
    QStringList &rawLines = m_message.rawLines.lines();
    const qsizetype rawLine = RawLineLookup::findLine(rawLines, left, m_reseller, m_hooks);
    QString replacement = RawLineLookup::replacement(rawLines, rawLine, left);
    if (trace) {
        trace->rawLine = rawLine;
        if (replacement.isEmpty())
            trace->outcome = Outcome::NoRawLine;
    }
    return replacement.isEmpty() ? lostCharacters() : replacement;
}

qsizetype RuleMatcher::joinSoftBreaks(QString &value, qsizetype index) const
{
    // A quoted-printable soft break: the value goes on in the next line, taken as it stands
    // (prepared only if a scan has reached it before).
    const QStringList &lines = m_message.lines;
    qsizetype joined = 0;
    while (value.endsWith(QLatin1Char('='))) {
        value.remove(QLatin1Char('='));
        if (++index >= lines.size())
            break;
        value += lines.at(index);
        ++joined;
    }
    return joined;
}

QString RuleMatcher::contextValue(qsizetype index, FieldExplanation *trace) const
{
    const QStringList &lines = m_message.lines;
    // A context line that is the last line has no line after it: the value is empty, yet the
    // outcome is still Found.
    const qsizetype next = index + 1 < lines.size() ? index + 1 : -1;
    QString value = next >= 0 ? lines.at(next) : QString();
    if (trace) {
        trace->outcome = Outcome::Found;
        trace->messageLine = next;
        trace->valueStart = next >= 0 ? 0 : -1;
        // Measured before the repair below, which shortens each "=20" to one blank, so the length
        // fits the line as it stands in the message.
        trace->valueLength = value.size();
        trace->contextMessageLine = index;
    }
    // The line after the context line may not have been prepared: it gets its own repair,
    // without the exception for links.
    if (m_softSpaceRepair)
        SoftSpaceRepair::repair(value);
    // Like the repair, this works on a copy; the message line keeps its text for later scans.
    m_hooks.blankContextValue(m_reseller, value);
    return value;
}

void RuleMatcher::explainNoMatch(const RuleLine &rule, std::optional<QStringView> contextLine,
                                 FieldExplanation &trace) const
{
    const bool noLines = m_lines.size() == 0;
    switch (rule.kind()) {
    case RuleLine::Kind::FindsNothing:
        trace.outcome = Outcome::FindsNothing;
        return;
    case RuleLine::Kind::Context:
        if (!contextLine)
            trace.outcome = Outcome::NoContextLine;
        else
            trace.outcome = noLines ? Outcome::NoMessageLines : Outcome::ContextLineNotFound;
        return;
    case RuleLine::Kind::Prefix:
    case RuleLine::Kind::Delimited:
        break;
    }
    // For the remaining kinds, messageLine is set only if apply() met the left text without its
    // right text.
    if (noLines)
        trace.outcome = Outcome::NoMessageLines;
    else
        trace.outcome =
            trace.messageLine >= 0 ? Outcome::RightTextMissing : Outcome::NoLineWithLeftText;
}
