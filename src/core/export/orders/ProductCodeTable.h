#pragma once

#include "resellers/ResellerData.h"

#include <QList>
#include <QString>

// The product code table: short codes for the maker's products, found by a fragment of the
// product name. The rows come from the shipped reseller data, in table order.
class ProductCodeTable {
public:
    using Rows = QList<ResellerData::ProductCode>;

    explicit ProductCodeTable(Rows rows = {}) : m_rows(std::move(rows)) {}
    // The product codes of the reseller tables loaded at start-up.
    static ProductCodeTable of(const ResellerData &data)
    {
        return ProductCodeTable(data.productCodes());
    }

    // The code given to a product name that contains no fragment.
    static QString unknownCode() { return QStringLiteral("Unknown"); }

    // The code of the last row whose fragment the product name contains (case-sensitive), so
    // that a longer fragment listed after a shorter one wins; unknownCode() when none matches.
    QString codeFor(const QString &productName) const;

private:
    Rows m_rows;
};
