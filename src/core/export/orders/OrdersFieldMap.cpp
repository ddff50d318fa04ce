/*
 * Holds the fixed table that ties each written grid column to a field and a kind, and gives it out
 * whole or by one column title. The table is constant static data, so the span and the pointers
 * handed out stay valid for the whole run. The names end up in SQL between plain quotes, so they
 * must hold no quote character.
 */
#include "OrdersFieldMap.h"

#include <array>

namespace OrdersFieldMap {

namespace {

using L = QLatin1String;

// Most columns fill the field of the same name; "From" fills Vendor.
constexpr std::array kFields{
    Field{L("From"), L("Vendor"), Kind::Text},
    Field{L("OrderDate"), L("OrderDate"), Kind::Date},
    Field{L("Reference"), L("Reference"), Kind::Text},
    Field{L("OrderNumber"), L("OrderNumber"), Kind::Int32},
    Field{L("PaymentMethod"), L("PaymentMethod"), Kind::Text},
    Field{L("OrderStatus"), L("OrderStatus"), Kind::Text},
    Field{L("ProductID"), L("ProductID"), Kind::Int32},
    Field{L("ProductName"), L("ProductName"), Kind::Text},
    Field{L("SelectedOptions"), L("SelectedOptions"), Kind::Text},
    Field{L("Quantity"), L("Quantity"), Kind::Int32},
    Field{L("Price"), L("Price"), Kind::Text},
    Field{L("SerialNumbers"), L("SerialNumbers"), Kind::SerialNumbers},
    Field{L("Total"), L("Total"), Kind::Text},
    Field{L("FirstName"), L("FirstName"), Kind::Text},
    Field{L("LastName"), L("LastName"), Kind::Text},
    Field{L("FullName"), L("FullName"), Kind::Text},
    Field{L("Company"), L("Company"), Kind::Text},
    Field{L("Street"), L("Street"), Kind::Text},
    Field{L("City"), L("City"), Kind::Text},
    Field{L("State"), L("State"), Kind::Text},
    Field{L("Zip"), L("Zip"), Kind::Text},
    Field{L("Country"), L("Country"), Kind::Text},
    Field{L("Phone"), L("Phone"), Kind::Text},
    Field{L("Email"), L("Email"), Kind::Text},
    Field{L("Promotion"), L("Promotion"), Kind::Text},
    Field{L("Discount"), L("Discount"), Kind::Text},
};

} // namespace

std::span<const Field> fields()
{
    return kFields;
}

// Compares the title with one entry after the other and takes the first match. Case counts: "From"
// gives the Vendor entry, while "from" or an empty title gives nullptr.
const Field *forTitle(const QString &title)
{
    for (const Field &field : kFields) {
        if (title == field.title)
            return &field;
    }
    return nullptr;
}

} // namespace OrdersFieldMap
