#pragma once

#include "OrdersBackEnd.h"

#include <functional>
#include <QByteArray>
#include <QList>

class PostgresConnection;

// The orders table of a PostgreSQL database. Rows are copied (COPY, the server's bulk path) into
// a temporary table of the transaction; store() then moves them into MyOrders1 with one
// INSERT ... SELECT ... ON CONFLICT DO NOTHING, in key order. Many programs may export at once:
// the unique index decides, a key that another transaction is storing waits for that transaction
// and is skipped when it commits, and since every export takes its keys in the same order, two
// exports never wait for each other in a circle. A server error ends the transaction on the
// server: then nothing of the export is kept.
class PostgresOrdersBackEnd : public OrdersBackEnd {
public:
    // `connection` is open and outlives the back end. `whileWaiting` (may be empty) is called
    // now and then while rows are copied.
    PostgresOrdersBackEnd(PostgresConnection &connection, std::function<void()> whileWaiting);

    QString begin() override;
    QString prepare(const QStringList &fieldNames) override;
    std::optional<bool> contains(const QString &key, QString *cause) override;
    Staged stage(int row, const QVariantList &values, const QString &key, QString *cause) override;
    QString store(const Outcome &outcome) override;
    QString commit() override;
    Ending endAfterFailure() override;

private:
    QString sendBuffered();
    QString endCopy();
    // The cause, with a note when the connection is gone.
    QString failure(const QString &cause) const;

    PostgresConnection &m_connection;
    std::function<void()> m_whileWaiting;
    QStringList m_fieldNames;
    QByteArray m_buffer; // copy data not sent yet
    struct StagedRow {
        int row;
        QString key;
    };
    QList<StagedRow> m_staged;
};
