/*
 * Finds a product's code by name fragments; the last matching row wins, so row order matters.
 */
#include "ProductCodeTable.h"

QString ProductCodeTable::codeFor(const QString &productName) const
{
    QString code = unknownCode();
    for (const auto &[fragment, rowCode] : m_rows) {
        if (productName.contains(fragment))
            code = rowCode;
    }
    return code;
}
