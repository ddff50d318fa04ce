/*
 * Runs the reseller's rewrites and the soft-space repair on one line in a fixed order and reports
 * whether any of them changed it.
 */
#include "LinePreparer.h"

#include "ResellerHooks.h"
#include "SoftSpaceRepair.h"
#include "text/CharacterMask.h"
#include "text/TextSearch.h"

LinePreparer::LinePreparer(const ResellerHooks &hooks, Reseller reseller, bool softSpaceRepair)
    : m_hooks(hooks), m_reseller(reseller), m_softSpaceRepair(softSpaceRepair)
{
}

bool LinePreparer::prepare(QString &line, quint64 mask) const
{
    bool changed = m_hooks.rewriteLineBeforeRepair(m_reseller, line);
    // A rewrite may have brought in characters the mask does not know.
    const bool maySoftSpace = changed || CharacterMask::mayHold(mask, SoftSpaceRepair::mask());
    if (m_softSpaceRepair && maySoftSpace && SoftSpaceRepair::holdsSoftSpace(line) &&
        !TextSearch::contains(line, u"INVOICE_LINK")) {
        SoftSpaceRepair::repair(line);
        changed = true;
    }
    // The compound assignment calls the late rewrites in every case; a short-circuiting || would
    // skip them once changed is true.
    changed |= m_hooks.rewriteLineAfterRepair(m_reseller, line);
    return changed;
}
