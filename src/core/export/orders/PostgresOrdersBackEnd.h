#pragma once

#include "OrdersBackEnd.h"

#include <functional>
#include <QByteArray>
#include <QList>
#include <QSet>

class PostgresConnection;

// The orders table of a PostgreSQL database. Rows are copied (COPY, the server's bulk path) into
// a temporary table of the transaction; store() then moves them into MyOrders1 with one
// INSERT ... SELECT ... ON CONFLICT DO NOTHING, in key order (order keys, then message keys),
// and, when orders were refused that way, moves those again without their message keys, so that
// the order key alone judges them (OrdersBackEnd::stage()).
// Many programs may export at once: the unique indexes decide, a key that another transaction is
// storing waits for that transaction and is skipped when it commits, and since every export
// takes its keys in the same order, two exports never wait for each other in a circle (unless
// one message gives different order keys to two of them: then the server may end one export
// with its deadlock error, and nothing of that export is kept). A server error ends the
// transaction on the server: then nothing of the export is kept.
class PostgresOrdersBackEnd : public OrdersBackEnd {
public:
    // `connection` is open and outlives the back end. `whileWaiting` (may be empty) is called
    // now and then while rows are copied.
    PostgresOrdersBackEnd(PostgresConnection &connection, std::function<void()> whileWaiting);

    QString begin() override;
    QString prepare(const QStringList &fieldNames, bool messageKeys) override;
    std::optional<bool> contains(const Keys &keys, QString *cause) override;
    Staged stage(int row, const QVariantList &values, const Keys &keys, QString *cause) override;
    QString store(const Outcome &outcome) override;
    QString commit() override;
    Ending endAfterFailure() override;

private:
    // Moves the staged rows into MyOrders1 and adds the keys of the records made to the sets;
    // with `ordersWithoutMessage`, only the rows with both keys, their MessageKey NULL.
    QString moveStaged(bool ordersWithoutMessage, QSet<QString> *orderKeys,
                       QSet<QString> *messageKeys);
    // Whether a staged row with both keys made none of the records of `orderKeys` (refused for
    // its order key or for its message key; the second move tells which).
    bool keyedRowsLeftOut(const QSet<QString> &orderKeys) const;
    QString sendBuffered();
    QString endCopy();
    // The cause, with a note when the connection is gone.
    QString failure(const QString &cause) const;
    // The key fields written: OrderID, and MessageKey when message keys are stored.
    QStringList keyFields() const;
    QStringList keysOf(const Keys &keys) const;
    // Whether a pending row was stored, by the keys of the records the insert made.
    static bool wasStored(const Keys &keys, const QSet<QString> &orderKeys,
                          const QSet<QString> &messageKeys);

    PostgresConnection &m_connection;
    std::function<void()> m_whileWaiting;
    QStringList m_fieldNames;
    bool m_messageKeys = false;
    QByteArray m_buffer; // copy data not sent yet
    struct StagedRow {
        int row;
        Keys keys;
    };
    QList<StagedRow> m_staged;
};
