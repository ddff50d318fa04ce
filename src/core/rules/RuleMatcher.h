#pragma once

#include "LinePreparer.h"
#include "Reseller.h"
#include "ScanLines.h"

#include <optional>
#include <QString>
#include <QStringView>

struct FieldExplanation;
struct LoadedMessage;
class ResellerHooks;
class RuleLine;

// Applies rules to one message and yields one cell per rule. The scan rewrites the message's
// lines in place (line preparation each time it reaches a line, see ScanLines) and the raw-line
// lookup rewrites its raw lines, so the rules of one message must be applied in rule-list order.
// Works on the message, which it does not own and whose number of lines it keeps; one matcher
// serves one message on one thread.
class RuleMatcher {
public:
    // The cell of a rule that matched no line.
    static QString noMatch() { return QStringLiteral("-"); }
    // The cell of a value holding "?" for which the raw lines gave no replacement.
    static QString lostCharacters() { return QStringLiteral("ERROR"); }

    RuleMatcher(LoadedMessage &message, Reseller reseller, const ResellerHooks &hooks);

    // The cell of `rule`: the value (possibly empty), noMatch() or lostCharacters().
    // `contextLine` is the rule's context line, nothing when it has none. With `trace`, the same
    // scan also tells how it came to the cell: it fills in the outcome and the lines and spans of
    // `trace` (not the name, value or rule line); the parsing run passes none.
    QString apply(const RuleLine &rule, std::optional<QStringView> contextLine,
                  FieldExplanation *trace = nullptr);

    // Prepares every line that no scan has reached yet, as a scan reaching it would: the lines as
    // the rules see them, for showing them. Changes no cell already made.
    void prepareUnreachedLines() { m_lines.prepareUnreached(); }

private:
    // What the scan for `rule` looks for in the lines.
    static ScanLines::Target targetOf(const RuleLine &rule, std::optional<QStringView> contextLine);
    static QString cut(const QString &line, const RuleLine &rule, qsizetype left, qsizetype right);
    // `index` is the line the value was cut from.
    QString finish(QString value, qsizetype index, QStringView left, FieldExplanation *trace);
    // Returns the number of lines joined.
    qsizetype joinSoftBreaks(QString &value, qsizetype index) const;
    // `index` is the line equal to the context line.
    QString contextValue(qsizetype index, FieldExplanation *trace) const;
    // Why the scan for `rule` found nothing; `trace` holds what the scan noted on its way.
    void explainNoMatch(const RuleLine &rule, std::optional<QStringView> contextLine,
                        FieldExplanation &trace) const;

    LoadedMessage &m_message;
    Reseller m_reseller;
    const ResellerHooks &m_hooks;
    bool m_softSpaceRepair;
    LinePreparer m_preparer;
    ScanLines m_lines;
};
