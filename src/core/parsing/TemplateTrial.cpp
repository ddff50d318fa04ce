#include "TemplateTrial.h"

#include "mail/LoadedMessage.h"
#include "ResultGridFiller.h"
#include "rules/ExplainField.h"

#include <QHash>
#include <QSet>

TrialResult::RuleSource TrialResult::sourceOf(qsizetype ruleLine) const
{
    return RuleSource::of(templateStarts, rules.size(), ruleLine);
}

QString TrialResult::why(qsizetype field, const MessageTranslator &translator) const
{
    return explainField(fields.at(field), rules, translator);
}

QList<FieldValue> TrialResult::fieldCells() const
{
    QList<FieldValue> cells;
    QStringList titles;
    QSet<QString> seen;
    QHash<QString, QString> filled;
    for (const TitledCell &cell : fixedCells)
        filled.insert(cell.title, cell.value);
    for (const FieldExplanation &field : fields) {
        if (!seen.contains(field.name)) {
            seen.insert(field.name);
            titles.append(field.name);
        }
        const auto cell = filled.find(field.name);
        if (cell == filled.end())
            filled.insert(field.name, field.value);
        else if (ResultGridFiller::fallbackReplaces(*cell, field.value))
            *cell = field.value;
    }
    for (const QString &title : titles)
        cells.append({title, filled.value(title)});
    return cells;
}

TrialResult runTemplateTrial(const QList<QStringList> &templates, const LoadedMessage &message,
                             const ResellerData &resellers, MessagePipeline::Options options)
{
    TrialResult result;
    for (const QStringList &lines : templates) {
        result.templateStarts.append(result.rules.size());
        result.rules.append(lines);
    }
    const MessagePipeline pipeline(resellers, options);
    PreparedMessage prepared = pipeline.prepare(message);
    result.reseller = prepared.tag.reseller();
    result.resellerTag = prepared.tag.text();
    result.skipped = prepared.skipped;
    result.missingCodePage = prepared.missingCodePage;
    if (prepared.skipped) {
        result.lines = std::move(prepared.message.lines);
        return result;
    }
    pipeline.advance(result.rules, prepared);
    result.fields = pipeline.explain(prepared, result.rules);
    result.fixedCells = std::move(prepared.fixedCells);
    result.lines = std::move(prepared.message.lines);
    return result;
}
