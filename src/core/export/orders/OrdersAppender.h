#pragma once

#include "OrdersBackEnd.h"
#include "OrdersColumnPlan.h"
#include "OrdersMessageGate.h"
#include "RecordCounts.h"

#include <functional>
#include <QHash>
#include <QSet>
#include <QString>

class MessageTranslator;
class ProductCodeTable;
class ResultGrid;

// The rules of appending the rows of one grid, in grid order, to the orders table of a back end
// inside its running transaction: the keys of each row, the duplicate test and its message, the
// product code and its message, the converted values, progress. Stops at the first error.
// The same rules serve every back end.
//
// A row with an order key is a duplicate when its order key is stored; a row without one when
// the key of its message is (each message is stored once). With message keys off, rows carry
// none and rows without an order key are never duplicates.
class OrdersAppender {
public:
    // Called with the index (from 0) of each row that was stored; may be empty.
    using RowAdded = std::function<void(int row)>;

    struct Rules {
        const ProductCodeTable &codes;
        // Rows carry the keys of their messages (ResultGrid::messageKey) into MessageKey.
        bool messageKeys = true;
        // The language of the message about a stored message; nullptr: English.
        const MessageTranslator *translator = nullptr;
    };

    OrdersAppender(const ResultGrid &grid, OrdersBackEnd &backEnd, const Rules &rules,
                   OrdersMessageGate &messages, RowAdded rowAdded);

    // The mapped fields that this grid fills (for OrdersBackEnd::prepare()).
    QStringList fieldNames() const { return m_plan.fieldNames(); }

    // Appends every row, then has the back end store what it holds. Returns the cause of the
    // error that ended it ("row 3 (message file \"a.eml\"): column \"Quantity\": 'x' is ..."),
    // or the empty text; the rows
    // before a row that cannot be converted are stored all the same. counts() holds what was
    // done either way.
    QString appendAll();

    const RecordCounts &counts() const { return m_counts; }

private:
    using Keys = OrdersBackEnd::Keys;

    QString appendRow(int row);
    Keys keysOf(int row);
    // The row's code and, for an unknown product, its message.
    QString codeOf(int row);
    // The key that judges a row: its order key, or its message key when it has none.
    static Keys judgedBy(const Keys &keys);
    // Whether a row handed to the back end by this export had the key that judges this one.
    bool handedOver(const Keys &keys) const;
    // Whether the key that judges the row is stored, by this export or before it. A failed
    // look-up counts as no.
    bool alreadyStored(const Keys &keys);
    void added(int row);
    void skip(int row, const Keys &keys);
    void stored(int row, bool wasAdded);
    QString translated(const QString &text) const;

    const ResultGrid &m_grid;
    OrdersColumnPlan m_plan;
    OrdersBackEnd &m_backEnd;
    Rules m_rules;
    OrdersMessageGate &m_messages;
    RowAdded m_rowAdded;
    RecordCounts m_counts;
    // The keys of rows handed to the back end by this export: a later row with one of them is a
    // duplicate without asking the database.
    QSet<QString> m_orderKeys;
    QSet<QString> m_messageKeys;
    // The keys of rows that the back end holds until store().
    QHash<int, Keys> m_pendingKeys;
};
