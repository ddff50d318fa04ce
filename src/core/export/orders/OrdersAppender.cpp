#include "OrdersAppender.h"

#include "grid/ResultGrid.h"
#include "OrderKey.h"
#include "ProductCodeTable.h"

OrdersAppender::OrdersAppender(const ResultGrid &grid, OrdersBackEnd &backEnd,
                               const ProductCodeTable &codes, OrdersMessageGate &messages,
                               RowAdded rowAdded)
    : m_grid(grid), m_plan(grid), m_backEnd(backEnd), m_codes(codes), m_messages(messages),
      m_rowAdded(std::move(rowAdded))
{
}

QString OrdersAppender::appendAll()
{
    QString cause;
    for (int row = 0; row < m_grid.rowCount() && cause.isEmpty(); ++row) {
        if (const QString rowCause = appendRow(row); !rowCause.isEmpty()) {
            // The user looks for the message whose values could not be stored.
            cause = QStringLiteral("row %1 (message file \"%2\"): %3")
                        .arg(QString::number(row + 1), m_plan.messageFile(row), rowCause);
        }
    }
    const QString storeCause =
        m_backEnd.store([this](int row, bool wasAdded) { stored(row, wasAdded); });
    return cause.isEmpty() ? storeCause : cause;
}

QString OrdersAppender::appendRow(int row)
{
    const QString code = codeOf(row);
    const QString key = OrderKey::compose(m_plan.vendor(row), m_plan.reference(row), code);
    if (!key.isEmpty() && m_keys.contains(key)) {
        skip(row, key);
        return {};
    }
    QString cause;
    const std::optional<QVariantList> values = m_plan.values(row, &cause);
    if (!values) {
        // A stored order is skipped before its values are looked at, so a value that cannot be
        // converted is no error then.
        if (!alreadyStored(key))
            return cause;
        skip(row, key);
        return {};
    }
    if (!key.isEmpty())
        m_keys.insert(key);
    // The back end tests the key against the unique index of OrderID as it stores the row.
    switch (m_backEnd.stage(row, *values, key, &cause)) {
    case OrdersBackEnd::Staged::Added:
        added(row);
        break;
    case OrdersBackEnd::Staged::AlreadyStored:
        skip(row, key);
        break;
    case OrdersBackEnd::Staged::Pending:
        m_pendingKeys.insert(row, key);
        break;
    case OrdersBackEnd::Staged::Failed:
        return cause;
    }
    return {};
}

QString OrdersAppender::codeOf(int row)
{
    if (!OrderKey::usesProductCode(m_plan.vendor(row)))
        return m_plan.orderNumber(row);
    const QString productName = m_plan.productName(row);
    const QString code = m_codes.codeFor(productName);
    if (code == ProductCodeTable::unknownCode()) {
        m_messages.collect(row, OrdersMessageGate::Kind::UnknownProgram,
                           QStringLiteral("Unknown Program-") + productName);
    }
    return code;
}

bool OrdersAppender::alreadyStored(const QString &key)
{
    // An error of the look-up leaves the conversion error to report.
    QString ignored;
    return !key.isEmpty() && m_backEnd.contains(key, &ignored).value_or(false);
}

void OrdersAppender::added(int row)
{
    ++m_counts.added;
    if (m_rowAdded)
        m_rowAdded(row);
}

void OrdersAppender::skip(int row, const QString &key)
{
    ++m_counts.skipped;
    m_messages.collect(row, OrdersMessageGate::Kind::AlreadyStored,
                       QStringLiteral("Order ") + key +
                           QStringLiteral(" is already in the database !"));
}

void OrdersAppender::stored(int row, bool wasAdded)
{
    if (wasAdded)
        added(row);
    else
        skip(row, m_pendingKeys.value(row));
}
