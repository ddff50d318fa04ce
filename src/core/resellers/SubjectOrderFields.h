#pragma once

#include <QString>

// The order number and product name that a Shareit subject such as
//   Order No. 123456789 - "Quorvix Pro"
// carries. Both are empty unless the subject starts with "Order " and contains "No." or "#".
class SubjectOrderFields {
public:
    // The subject after "Order ", without any "No." and "#", without one leading blank, up to
    // the first blank: "Order No. 55 - X" gives "55", "Order #123: X" gives "123:".
    static QString orderNumber(const QString &subject);

    // The text between the first and the second double quote; empty when there are fewer.
    static QString productName(const QString &subject);

private:
    static bool namesAnOrder(const QString &subject);
};
