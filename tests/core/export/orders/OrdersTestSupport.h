#pragma once

#include "export/orders/ProductCodeTable.h"
#include "grid/ResultGrid.h"

#include <memory>
#include <QString>
#include <QStringList>

// Helpers of the orders database tests.
namespace OrdersTestSupport {

// A grid from "|"-separated titles and rows ("File Name|From|Reference", "a.eml|Shareit|R1"),
// the rows made from the messages of `messageKeys` in their order (an empty key: none; rows
// after the list's end have none).
std::unique_ptr<ResultGrid> grid(const QString &titles, const QStringList &rows,
                                 const QStringList &messageKeys = {});

// Made-up product code rows with the table's shape: in one nested pair both rows carry the same
// code, in the other the longer fragment stands later and wins.
ProductCodeTable codes();

// The records of MyOrders1 in insertion order, each as its `fields` (an SQL column list) joined
// by "|", NULL shown as "<null>". Read through a connection of its own.
QStringList stored(const QString &path, const QString &fields);
// The rows of any query, the same way.
QStringList query(const QString &path, const QString &sql);

// The grid that the concurrency tests export from two programs at once: `rows` rows, mostly
// keyed (with keys repeated within the grid), every fifth without a reference and so keyless.
std::unique_ptr<ResultGrid> sharedGrid(int rows);

// The grid of program `program` (from 0) among several exporting at once: `rows` rows whose keys
// run from program × rows / 2 on, so that neighbours share half their keys, taken in reverse
// order by every other program; every fifth row has no reference and so no key.
std::unique_ptr<ResultGrid> overlappingGrid(int rows, int program);

// The grid of messages that the concurrency tests export from two programs at once: `rows` rows
// without an order key, made from rows / 2 messages (each message twice, the second time far
// from the first).
std::unique_ptr<ResultGrid> messageGrid(int rows);

// Runs one statement on the database at `path` (made when missing); fails the test on error.
void execute(const QString &path, const QString &statement);

} // namespace OrdersTestSupport
