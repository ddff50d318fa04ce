#pragma once

#include "OrdersAppender.h"
#include "RecordCounts.h"

#include <functional>
#include <optional>
#include <QString>

class OrdersBackEnd;
class Prompter;
class ResultGrid;

// One export of a grid into an open orders database of any back end, in one transaction: the
// table is checked, the rows appended by the shared rules (OrdersAppender) and the transaction
// committed; then the messages about single rows are shown. When an error ends the export, the
// rows before it stay where the database can keep them; where it cannot (the server ended the
// transaction, the connection was lost), nothing is stored and the error says so.
namespace OrdersExport {

struct Outcome {
    // What the database keeps of this export; empty when it keeps nothing (the transaction did
    // not begin, or was rolled back): counts are told only of rows a commit stored.
    std::optional<RecordCounts> records;
    QString error; // the cause, without the database's name; empty on success
};

// `rowAdded` (may be empty) hears of each row stored. With `rules.messageKeys`, the table must
// have MessageKey (the caller upgrades an older one first).
Outcome run(OrdersBackEnd &backEnd, const ResultGrid &grid, const OrdersAppender::Rules &rules,
            Prompter &prompter, const std::function<void(int row)> &rowAdded);

} // namespace OrdersExport
