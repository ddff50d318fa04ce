/*
 * Looks up replacement text in the raw lines, preparing them only as far as the first hit.
 */
#include "RawLineLookup.h"

#include "ResellerHooks.h"
#include "text/TextSearch.h"

namespace RawLineLookup {

QString find(QStringList &rawLines, QStringView left, Reseller reseller, const ResellerHooks &hooks)
{
    for (QString &line : rawLines) {
        hooks.prepareRawLine(reseller, line);
        // A line that holds the text is long enough for sliced().
        if (TextSearch::contains(line, left))
            return line.sliced(left.size());
    }
    return {};
}

} // namespace RawLineLookup
