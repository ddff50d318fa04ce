#pragma once

#include <QString>
#include <span>

// Which grid column fills which field of the table MyOrders1, and how its text is written.
namespace OrdersFieldMap {

enum class Kind {
    Text, // the grid's text unchanged
    // The two typed kinds store a cell without a value (OrderValueConversion::isNoValue) as NULL.
    Date,          // OrderValueConversion::toDate(), stored as "yyyy-MM-dd 00:00:00"
    Int32,         // OrderValueConversion::toInt32()
    SerialNumbers, // text; an empty value is stored as "---"
};

struct Field {
    QLatin1String title; // the grid column title, compared exactly
    QLatin1String name;  // the field of MyOrders1
    Kind kind;
};

// The mapped fields, one per grid column title.
std::span<const Field> fields();

// The field for a grid column title, or nullptr when the column is not written.
const Field *forTitle(const QString &title);

// The table and the key fields; these are fixed names, never taken from the grid.
inline constexpr QLatin1String table{"MyOrders1"};
inline constexpr QLatin1String orderIdField{"OrderID"};
// The key of the message a record was made from (MessageKey); a database made before it was
// recorded lacks the field until it is upgraded.
inline constexpr QLatin1String messageKeyField{"MessageKey"};

} // namespace OrdersFieldMap
