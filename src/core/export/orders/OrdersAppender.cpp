#include "OrdersAppender.h"

#include "common/MessageTranslator.h"
#include "grid/ResultGrid.h"
#include "OrderKey.h"
#include "ProductCodeTable.h"

OrdersAppender::OrdersAppender(const ResultGrid &grid, OrdersBackEnd &backEnd, const Rules &rules,
                               OrdersMessageGate &messages, RowAdded rowAdded)
    : m_grid(grid), m_plan(grid), m_backEnd(backEnd), m_rules(rules), m_messages(messages),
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
    const Keys keys = keysOf(row);
    if (handedOver(keys)) {
        skip(row, keys);
        return {};
    }
    QString cause;
    const std::optional<QVariantList> values = m_plan.values(row, &cause);
    if (!values) {
        // A stored order is skipped before its values are looked at, so a value that cannot be
        // converted is no error then.
        if (!alreadyStored(keys))
            return cause;
        skip(row, keys);
        return {};
    }
    Keys staged = keys;
    // A message of this export that another order key recorded is not recorded twice.
    if (!keys.order.isEmpty() && m_messageKeys.contains(keys.message))
        staged.message.clear();
    if (!keys.order.isEmpty())
        m_orderKeys.insert(keys.order);
    if (!keys.message.isEmpty())
        m_messageKeys.insert(keys.message);
    // The back end tests the keys against the unique indexes as it stores the row.
    switch (m_backEnd.stage(row, *values, staged, &cause)) {
    case OrdersBackEnd::Staged::Added:
        added(row);
        break;
    case OrdersBackEnd::Staged::AlreadyStored:
        skip(row, keys);
        break;
    case OrdersBackEnd::Staged::Pending:
        m_pendingKeys.insert(row, keys);
        break;
    case OrdersBackEnd::Staged::Failed:
        return cause;
    }
    return {};
}

OrdersAppender::Keys OrdersAppender::keysOf(int row)
{
    Keys keys;
    keys.order = OrderKey::compose(m_plan.vendor(row), m_plan.reference(row), codeOf(row));
    if (m_rules.messageKeys)
        keys.message = QString::fromUtf8(m_grid.messageKey(row));
    return keys;
}

QString OrdersAppender::codeOf(int row)
{
    if (!OrderKey::usesProductCode(m_plan.vendor(row)))
        return m_plan.orderNumber(row);
    const QString productName = m_plan.productName(row);
    const QString code = m_rules.codes.codeFor(productName);
    if (code == ProductCodeTable::unknownCode()) {
        m_messages.collect(row, OrdersMessageGate::Kind::UnknownProgram,
                           QStringLiteral("Unknown Program-") + productName);
    }
    return code;
}

OrdersAppender::Keys OrdersAppender::judgedBy(const Keys &keys)
{
    return keys.order.isEmpty() ? Keys{{}, keys.message} : Keys{keys.order, {}};
}

bool OrdersAppender::handedOver(const Keys &keys) const
{
    const Keys judging = judgedBy(keys);
    return (!judging.order.isEmpty() && m_orderKeys.contains(judging.order)) ||
           (!judging.message.isEmpty() && m_messageKeys.contains(judging.message));
}

bool OrdersAppender::alreadyStored(const Keys &keys)
{
    const Keys judging = judgedBy(keys);
    if (judging.order.isEmpty() && judging.message.isEmpty())
        return false;
    // An error of the look-up leaves the conversion error to report.
    QString ignored;
    return m_backEnd.contains(judging, &ignored).value_or(false);
}

void OrdersAppender::added(int row)
{
    ++m_counts.added;
    if (m_rowAdded)
        m_rowAdded(row);
}

void OrdersAppender::skip(int row, const Keys &keys)
{
    ++m_counts.skipped;
    // A row without an order key was skipped for its message, which its file name tells the
    // user (the key itself may be a digest).
    const QString text = keys.order.isEmpty()
                             ? translated(QStringLiteral("The message")) + QStringLiteral(" \"") +
                                   m_plan.messageFile(row) + QStringLiteral("\" ") +
                                   translated(QStringLiteral("is already in the database !"))
                             : QStringLiteral("Order ") + keys.order +
                                   QStringLiteral(" is already in the database !");
    m_messages.collect(row, OrdersMessageGate::Kind::AlreadyStored, text);
}

void OrdersAppender::stored(int row, bool wasAdded)
{
    if (wasAdded)
        added(row);
    else
        skip(row, m_pendingKeys.value(row));
}

QString OrdersAppender::translated(const QString &text) const
{
    return m_rules.translator ? m_rules.translator->translate(text) : text;
}
