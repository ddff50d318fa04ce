#pragma once

#include "Reseller.h"

#include <QString>

class ResellerHooks;

// Line preparation of the rule scan: rewrites one message line in place each time a rule's scan
// reaches it. In order: the reseller's early rewrites, the soft-space repair (when the message
// gets it, and not on a line holding "INVOICE_LINK", whose link keeps its "=20"), the reseller's
// late rewrites. A later visit prepares the line again, and some rewrites then change it once
// more; a preparation that changed nothing changes nothing on any later visit either, since each
// step depends on the text alone.
class LinePreparer {
public:
    LinePreparer(const ResellerHooks &hooks, Reseller reseller, bool softSpaceRepair);

    // Returns true when the line changed. `mask` is the line's CharacterMask, which spares the
    // search for a soft space in a line that cannot hold one.
    bool prepare(QString &line, quint64 mask) const;

private:
    const ResellerHooks &m_hooks;
    Reseller m_reseller;
    bool m_softSpaceRepair;
};
