/*
 * Picks the rewriting by reseller: SoftKey lines change one by one, while AllSoft lines go through
 * a cursor that can also insert and remove lines.
 */
#include "RussianTextNormaliser.h"

#include "text/LineCursor.h"

void RussianTextNormaliser::normalise(Reseller reseller, QStringList &lines) const
{
    if (reseller == Reseller::SoftKey) {
        for (QString &line : lines)
            m_softKey.rewrite(line);
    } else if (reseller == Reseller::AllSoft) {
        LineCursor cursor(lines);
        while (cursor.advance())
            m_allSoft.rewrite(cursor);
        lines = cursor.takeLines();
    }
}
