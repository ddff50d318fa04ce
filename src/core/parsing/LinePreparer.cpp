/*
 * Prepares one line in place: a reseller hook, the optional soft-space repair, then a second hook.
 */
#include "LinePreparer.h"

#include "ResellerHooks.h"
#include "SoftSpaceRepair.h"
#include "TextSearch.h"

LinePreparer::LinePreparer(const ResellerHooks &hooks, Reseller reseller, bool softSpaceRepair)
    : m_hooks(hooks), m_reseller(reseller), m_softSpaceRepair(softSpaceRepair)
{
}

void LinePreparer::prepare(QString &line) const
{
    m_hooks.rewriteLineBeforeRepair(m_reseller, line);
    // Tests the line as the first hook left it; both hooks run even when the repair is skipped.
    if (m_softSpaceRepair && SoftSpaceRepair::holdsSoftSpace(line) &&
        !TextSearch::contains(line, u"INVOICE_LINK"))
        SoftSpaceRepair::repair(line);
    m_hooks.rewriteLineAfterRepair(m_reseller, line);
}
