/*
 * Goes through the whole table without stopping at a match, so a later match replaces an earlier
 * one.
 */
#include "ProductCodeTable.h"

QString ProductCodeTable::codeFor(const QString &productName) const
{
    QString code = unknownCode();
    for (const ResellerData::ProductCode &row : m_rows) {
        if (productName.contains(row.fragment))
            code = row.code;
    }
    return code;
}
