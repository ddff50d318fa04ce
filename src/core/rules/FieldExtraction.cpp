#include "FieldExtraction.h"

#include "RuleList.h"
#include "RuleMatcher.h"

namespace FieldExtraction {

QList<FieldValue> extract(RuleList &rules, LoadedMessage &message, Reseller reseller,
                          const ResellerHooks &hooks)
{
    // Preparing every rule line before applying the first one gives what preparing each line
    // just before its own rule gives: a rule reads only its own line and the one before it.
    rules.prepare(reseller, hooks);
    return apply(rules, message, reseller, hooks);
}

QList<FieldValue> apply(const RuleList &rules, LoadedMessage &message, Reseller reseller,
                        const ResellerHooks &hooks)
{
    QList<FieldValue> values;
    values.reserve(rules.size());
    RuleMatcher matcher(message, reseller, hooks);
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (const std::optional<RuleLine> &rule = rules.rule(i))
            values.append({rule->fieldName(), matcher.apply(*rule, rules.contextLine(i))});
    }
    return values;
}

QList<FieldExplanation> explain(const RuleList &rules, LoadedMessage &message, Reseller reseller,
                                const ResellerHooks &hooks)
{
    QList<FieldExplanation> explanations;
    RuleMatcher matcher(message, reseller, hooks);
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (const std::optional<RuleLine> &rule = rules.rule(i)) {
            FieldExplanation explanation;
            explanation.name = rule->fieldName();
            explanation.ruleLine = i;
            explanation.value = matcher.apply(*rule, rules.contextLine(i), &explanation);
            explanations.append(std::move(explanation));
        }
    }
    matcher.prepareUnreachedLines();
    return explanations;
}

} // namespace FieldExtraction
