#include "OrdersAppender.h"

#include "grid/ResultGrid.h"
#include "OrderKey.h"
#include "OrdersTable.h"
#include "OrdersTransaction.h"
#include "ProductCodeTable.h"

OrdersAppender::OrdersAppender(const ResultGrid &grid, OrdersTable &table,
                               OrdersTransaction &transaction, const ProductCodeTable &codes,
                               OrdersMessageGate &messages, RowAdded rowAdded)
    : m_grid(grid), m_plan(grid), m_table(table), m_transaction(transaction), m_codes(codes),
      m_messages(messages), m_rowAdded(std::move(rowAdded))
{
}

QString OrdersAppender::appendAll()
{
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        if (const QString cause = appendRow(row); !cause.isEmpty()) {
            // The user looks for the message whose values could not be stored.
            return QStringLiteral("row %1 (message file \"%2\"): %3")
                .arg(QString::number(row + 1), m_plan.messageFile(row), cause);
        }
    }
    return {};
}

QString OrdersAppender::appendRow(int row)
{
    QString cause;
    const QString code = codeOf(row, &cause);
    if (!cause.isEmpty())
        return cause;
    const QString key = OrderKey::compose(m_plan.vendor(row), m_plan.reference(row), code);
    const std::optional<QVariantList> values = m_plan.values(row, &cause);
    if (!values)
        return alreadyStored(key) ? skip(key) : cause;
    // The insert itself tests the key against the unique index of OrderID.
    switch (m_table.insert(*values, key, &cause)) {
    case OrdersTable::Insert::Failed:
        return cause;
    case OrdersTable::Insert::AlreadyStored:
        return skip(key);
    case OrdersTable::Insert::Added:
        break;
    }
    ++m_counts.added;
    if (m_rowAdded)
        m_rowAdded(row);
    return {};
}

QString OrdersAppender::codeOf(int row, QString *cause)
{
    if (!OrderKey::usesProductCode(m_plan.vendor(row)))
        return m_plan.orderNumber(row);
    const QString productName = m_plan.productName(row);
    const QString code = m_codes.codeFor(productName);
    if (code == ProductCodeTable::unknownCode()) {
        *cause = tell(OrdersMessageGate::Kind::UnknownProgram,
                      QStringLiteral("Unknown Program-") + productName);
    }
    return code;
}

bool OrdersAppender::alreadyStored(const QString &key)
{
    // A stored order is skipped before its values are looked at, so a value that cannot be
    // converted is no error then. An error of the lookup leaves the conversion error to report.
    QString ignored;
    return !key.isEmpty() && m_table.contains(key, &ignored).value_or(false);
}

QString OrdersAppender::skip(const QString &key)
{
    ++m_counts.skipped;
    return tell(OrdersMessageGate::Kind::AlreadyStored,
                QStringLiteral("Order ") + key + QStringLiteral(" is already in the database !"));
}

QString OrdersAppender::tell(OrdersMessageGate::Kind kind, const QString &text)
{
    if (m_messages.isSilenced(kind))
        return {};
    // The user may leave a message box open for long. Another program exporting into the same
    // database must not wait for that, so what is stored so far is committed first and the write
    // lock taken again afterwards.
    if (QString cause = m_transaction.commit(); !cause.isEmpty())
        return cause;
    m_messages.show(kind, text);
    return m_transaction.begin();
}
