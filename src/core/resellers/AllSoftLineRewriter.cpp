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

void splitAtLabels(LineCursor &lines, qsizetype first, qsizetype end, quint64 lineMask)
{
    const QList<AllSoftLabel> &labels = AllSoftLabels::inOrder();
    for (qsizetype label = first; label < end; ++label)
        labels[label].splitAt(lines, lineMask);
}
} // namespace

void AllSoftLineRewriter::rewrite(LineCursor &lines) const
{
    m_table.apply(lines.current());
    HtmlTagCleanup::apply(lines.current());
    // Until the joining, the steps only take text away from the current line: the mask it has
    // now holds every character it will have.
    const quint64 mask = lines.current().characterMask();
    splitAtLabels(lines, ProductLabel, ProductLabel + 1, mask);
    ProductLineStep::apply(lines);
    splitAtLabels(lines, ProductLabel + 1, FirstLabelAfterJoining, mask);
    SerialNumberJoin::apply(lines);
    splitAtLabels(lines, FirstLabelAfterJoining, AllSoftLabels::inOrder().size(),
                  lines.current().characterMask());
    MailLinkCleanup::apply(lines.current());
}
