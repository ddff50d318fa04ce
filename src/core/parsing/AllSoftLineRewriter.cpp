/*
 * Rewrites the cursor's current line in a fixed order of cleanups, label splits and joins. A split
 * leaves only the head as the current line, so the order decides what text later steps see.
 */
#include "AllSoftLineRewriter.h"

#include "AllSoftLabels.h"
#include "HtmlTagCleanup.h"
#include "MailLinkCleanup.h"
#include "ProductLineStep.h"
#include "SerialNumberJoin.h"

namespace {
// Positions in the label order: the product label, and the first label split after the
// serial-number joining.
constexpr qsizetype ProductLabel = 0;
constexpr qsizetype FirstLabelAfterJoining = 16;

// Takes the labels from `first` up to but not including `end`; rewrite() passes 0, then 1 to 15,
// then 16 onward. Text cut off at one label is not searched for the next ones here.
void splitAtLabels(LineCursor &lines, qsizetype first, qsizetype end)
{
    const QList<AllSoftLabel> &labels = AllSoftLabels::inOrder();
    for (qsizetype label = first; label < end; ++label)
        labels[label].splitAt(lines);
}
} // namespace

void AllSoftLineRewriter::rewrite(LineCursor &lines) const
{
    m_table.apply(lines.current());
    HtmlTagCleanup::apply(lines.current());
    splitAtLabels(lines, ProductLabel, ProductLabel + 1);
    ProductLineStep::apply(lines);
    splitAtLabels(lines, ProductLabel + 1, FirstLabelAfterJoining);
    SerialNumberJoin::apply(lines);
    splitAtLabels(lines, FirstLabelAfterJoining, AllSoftLabels::inOrder().size());
    MailLinkCleanup::apply(lines.current());
}
