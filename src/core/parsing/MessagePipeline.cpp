/*
 * Carries one message from loading to its field values. The sender decides the reseller tag, and
 * that tag steers each later step: the rereading, the subject filter, the normalising, the rule
 * rewrite and the extraction. A message marked skipped in prepare() passes through the other steps
 * without touching the rules or giving fields.
 */
#include "MessagePipeline.h"

#include "common/TextCodec.h"
#include "mail/HtmlText.h"
#include "resellers/CodePageReread.h"
#include "resellers/ResellerCells.h"
#include "resellers/SubjectFilter.h"
#include "rules/FieldExtraction.h"
#include "rules/RuleList.h"
#include "text/DateText.h"

MessagePipeline::MessagePipeline(const ResellerData &data, Options options)
    : m_data(data), m_options(options), m_normaliser(data)
{
}

PreparedMessage MessagePipeline::prepare(LoadedMessage message) const
{
    PreparedMessage prepared;
    prepared.message = std::move(message);
    LoadedMessage &loaded = prepared.message;
    prepared.tag = ResellerTag::forSender(m_data, loaded.from);
    const Reseller reseller = prepared.tag.reseller();
    // Comes before the filter and the fixed cells, so both read the subject as this step leaves
    // it.
    prepared.missingCodePage = CodePageReread::apply(reseller, loaded);
    prepared.skipped = SubjectFilter::skips(reseller, loaded.subject);
    // A skipped message keeps its tag and code page result, but has no fixed cells and its lines
    // stay as loaded.
    if (prepared.skipped)
        return prepared;
    prepared.fixedCells = fixedCells(prepared);
    if (m_options.htmlAsText && reseller == Reseller::None && loaded.htmlLines) {
        // Joined first, because a tag may span several lines; the flag is cleared since the lines
        // are now plain text.
        loaded.lines = TextCodec::splitLines(HtmlText::plainText(loaded.lines.join(u'\n')));
        loaded.htmlLines = false;
    }
    m_normaliser.normalise(reseller, loaded.lines);
    return prepared;
}

QList<TitledCell> MessagePipeline::fixedCells(const PreparedMessage &prepared) const
{
    const LoadedMessage &loaded = prepared.message;
    QList<TitledCell> cells;
    if (m_options.showFrom)
        cells.append({QStringLiteral("From"), prepared.tag.text()});
    if (m_options.showDate)
        cells.append({QStringLiteral("Date"), dateCell(loaded.date)});
    for (const ResellerCell &cell :
         ResellerCells::forMessage(prepared.tag.reseller(), loaded.subject, loaded.date))
        cells.append({cell.title, cell.value});
    return cells;
}

bool MessagePipeline::advance(RuleList &rules, const PreparedMessage &prepared) const
{
    // The skip test comes first, so a skipped message leaves the rule list unchanged for the
    // messages after it.
    return !prepared.skipped && rules.prepare(prepared.tag.reseller(), m_hooks);
}

QList<FieldValue> MessagePipeline::extract(PreparedMessage &prepared, const RuleList &rules) const
{
    if (prepared.skipped)
        return {};
    return FieldExtraction::apply(rules, prepared.message, prepared.tag.reseller(), m_hooks);
}

QList<FieldExplanation> MessagePipeline::explain(PreparedMessage &prepared,
                                                 const RuleList &rules) const
{
    if (prepared.skipped)
        return {};
    return FieldExtraction::explain(rules, prepared.message, prepared.tag.reseller(), m_hooks);
}

QString MessagePipeline::dateCell(const QDateTime &date)
{
    // An invalid date gives an empty cell too.
    if (!date.isValid() || LoadedMessage::isZeroDate(date))
        return {};
    return DateText::dayAndTime(date);
}
