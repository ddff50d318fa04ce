#pragma once

#include "OrdersColumnPlan.h"
#include "OrdersMessageGate.h"
#include "RecordCounts.h"

#include <functional>
#include <QString>

class OrdersTable;
class OrdersTransaction;
class ProductCodeTable;
class ResultGrid;

// Appends the rows of one grid, in grid order, to an open orders table inside a running
// transaction: the order key of each row, the duplicate test and its message, the product code
// and its message, the converted values, progress. Stops at the first error.
class OrdersAppender {
public:
    // Called with the index (from 0) of each row that was appended; may be empty.
    using RowAdded = std::function<void(int row)>;

    OrdersAppender(const ResultGrid &grid, OrdersTable &table, OrdersTransaction &transaction,
                   const ProductCodeTable &codes, OrdersMessageGate &messages, RowAdded rowAdded);

    // Appends every row. Returns the cause of the error that ended it ("row 3 (message file
    // \"a.eml\"): column \"Quantity\": 'x' is ..."), or the empty text. counts() holds what was
    // done either way.
    QString appendAll();

    const RecordCounts &counts() const { return m_counts; }

private:
    QString appendRow(int row);
    // The row's code and, for an unknown product, its message.
    QString codeOf(int row, QString *cause);
    bool alreadyStored(const QString &key);
    QString skip(const QString &key);
    QString tell(OrdersMessageGate::Kind kind, const QString &text);

    const ResultGrid &m_grid;
    OrdersColumnPlan m_plan;
    OrdersTable &m_table;
    OrdersTransaction &m_transaction;
    const ProductCodeTable &m_codes;
    OrdersMessageGate &m_messages;
    RowAdded m_rowAdded;
    RecordCounts m_counts;
};
