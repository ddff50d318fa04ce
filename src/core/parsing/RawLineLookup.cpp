/*
 * Searches the raw lines in order and stops at the first match; each line looked at is rewritten
 * in place by the hooks first, later ones stay untouched.
 */
#include "RawLineLookup.h"

#include "ResellerHooks.h"

namespace RawLineLookup {

QString find(QStringList &rawLines, QStringView left, Reseller reseller, const ResellerHooks &hooks)
{
    if (left.isEmpty())
        return {};
    for (QString &line : rawLines) {
        hooks.prepareRawLine(reseller, line);
        if (line.contains(left))
            return line.sliced(left.size());
    }
    return {};
}

} // namespace RawLineLookup
