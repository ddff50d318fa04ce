#pragma once

#include "OrdersFieldMap.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class ResultGrid;

// How the columns of one grid become fields of MyOrders1: worked out once per export from the
// column titles, then applied to each row.
class OrdersColumnPlan {
public:
    explicit OrdersColumnPlan(const ResultGrid &grid);

    // The mapped fields this grid fills, in the order of values().
    QStringList fieldNames() const;

    // The row's key values: the cells under "From", "Reference", "OrderNumber" and
    // "ProductName", empty when the grid has no such column.
    QString vendor(int row) const { return cellOf(row, m_vendor); }
    QString reference(int row) const { return cellOf(row, m_reference); }
    QString orderNumber(int row) const { return cellOf(row, m_orderNumber); }
    QString productName(int row) const { return cellOf(row, m_productName); }
    // The row's caption: the name of the message file it was made from.
    QString messageFile(int row) const { return cellOf(row, 0); }

    // The row's converted values in fieldNames() order, or nothing with an error naming the
    // column and the text that cannot be converted.
    std::optional<QVariantList> values(int row, QString *error) const;

private:
    struct Entry {
        int column;
        const OrdersFieldMap::Field *field;
    };

    QString cellOf(int row, int column) const;
    int columnFilling(QLatin1String fieldName) const;

    const ResultGrid &m_grid;
    std::vector<Entry> m_entries;
    int m_vendor = -1;
    int m_reference = -1;
    int m_orderNumber = -1;
    int m_productName = -1;
};
