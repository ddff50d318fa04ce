/*
 * Matches the grid's column titles to database fields once, in the constructor, and then converts
 * the cells of a row by that list. The order of m_entries is shared by fieldNames() and values(),
 * so a row's values belong to the names by position. The key columns are looked up in the same
 * list, but their cells are read as raw text, without conversion.
 */
#include "OrdersColumnPlan.h"

#include "grid/ResultGrid.h"
#include "OrderValueConversion.h"

#include <algorithm>

namespace {

using OrdersFieldMap::Kind;

// A text value that is never bound as NULL: an empty cell is stored as the empty text.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// NULL of the field's type, for a cell without a value in a whole-number or date field.
QVariant noValue(Kind kind)
{
    // A date is bound as text (see toStoredDate()), so its NULL has the text type too.
    return kind == Kind::Int32 ? QVariant(QMetaType::fromType<int>())
                               : QVariant(QMetaType::fromType<QString>());
}

std::optional<QVariant> convert(Kind kind, const QString &text, QString *error)
{
    // Text and SerialNumbers fields are left out on purpose: a "-" in them is stored as it stands.
    if ((kind == Kind::Int32 || kind == Kind::Date) && OrderValueConversion::isNoValue(text))
        return noValue(kind);
    switch (kind) {
    case Kind::Text:
        return QVariant(nonNull(text));
    case Kind::SerialNumbers:
        return QVariant(text.isEmpty() ? QStringLiteral("---") : text);
    case Kind::Int32:
        if (const auto number = OrderValueConversion::toInt32(text, error))
            return QVariant(*number);
        return std::nullopt;
    case Kind::Date:
        if (const auto date = OrderValueConversion::toDate(text, error))
            return QVariant(OrderValueConversion::toStoredDate(*date));
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

OrdersColumnPlan::OrdersColumnPlan(const ResultGrid &grid) : m_grid(grid)
{
    // Columns are written in grid order, so when two columns share a title the later one fills
    // the field.
    for (int column = 0; column < grid.columnCount(); ++column) {
        const OrdersFieldMap::Field *field = OrdersFieldMap::forTitle(grid.title(column));
        if (!field)
            continue;
        // A field keeps its first place when a later column takes it over: mapped titles A, B, A
        // in columns 0, 1, 2 give the entries A from column 2, then B from column 1. A second
        // entry would name the field twice in fieldNames().
        const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                       [field](const Entry &e) { return e.field == field; });
        if (same != m_entries.end())
            same->column = column;
        else
            m_entries.push_back({column, field});
    }
    // Looked up only after the loop, when a shared title has settled on its last column; -1 stands
    // for a field that no column fills.
    m_vendor = columnFilling(QLatin1String("Vendor"));
    m_reference = columnFilling(QLatin1String("Reference"));
    m_orderNumber = columnFilling(QLatin1String("OrderNumber"));
    m_productName = columnFilling(QLatin1String("ProductName"));
}

QStringList OrdersColumnPlan::fieldNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names << QString(entry.field->name);
    return names;
}

// `error` is written without a null test, so the caller must pass a string. The first bad cell
// ends the row, and no partial list is returned.
std::optional<QVariantList> OrdersColumnPlan::values(int row, QString *error) const
{
    QVariantList values;
    values.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const Entry &entry : m_entries) {
        QString cause;
        const auto value = convert(entry.field->kind, m_grid.cell(row, entry.column), &cause);
        if (!value) {
            *error = QStringLiteral("column \"%1\": %2").arg(entry.field->title, cause);
            return std::nullopt;
        }
        values << *value;
    }
    return values;
}

QString OrdersColumnPlan::cellOf(int row, int column) const
{
    // The empty text for a missing column counts as no value in OrderKey::compose(), so such a row
    // gets no key.
    return column < 0 ? QString() : m_grid.cell(row, column);
}

int OrdersColumnPlan::columnFilling(QLatin1String fieldName) const
{
    for (const Entry &entry : m_entries) {
        if (entry.field->name == fieldName)
            return entry.column;
    }
    return -1;
}
