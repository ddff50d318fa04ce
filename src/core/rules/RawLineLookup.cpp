#include "RawLineLookup.h"

#include "ResellerHooks.h"
#include "text/TextSearch.h"

namespace RawLineLookup {

qsizetype findLine(QStringList &rawLines, QStringView left, Reseller reseller,
                   const ResellerHooks &hooks)
{
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString &line = rawLines[i];
        hooks.prepareRawLine(reseller, line);
        if (TextSearch::contains(line, left))
            return i;
    }
    return -1;
}

QString replacement(const QStringList &rawLines, qsizetype index, QStringView left)
{
    return index < 0 ? QString() : rawLines.at(index).sliced(left.size());
}

} // namespace RawLineLookup
