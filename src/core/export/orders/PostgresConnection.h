#pragma once

#include <functional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class PostgresTarget;
struct pg_conn;

// A libpq connection to a PostgreSQL server, closed when the object goes. Every wait for the
// server (connecting, a statement that waits for another program's transaction) polls the
// socket and calls `whileWaiting` about ten times a second, so that a window stays live.
//
// Every method that can fail returns the cause of the failure (the server's or libpq's text),
// or the empty text. Statements take their values as bound parameters only.
class PostgresConnection {
public:
    using Rows = QList<QStringList>; // NULL reads as a null QString

    explicit PostgresConnection(std::function<void()> whileWaiting = {});
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection &) = delete;
    PostgresConnection &operator=(const PostgresConnection &) = delete;

    // Connects, waiting at most the target's connect_timeout (10 seconds when it gives none).
    QString open(const PostgresTarget &target, const QString &password);

    // Runs one statement with text parameters (a null QString binds NULL); the rows it returns
    // go to `rows` when given.
    QString exec(const QString &sql, const QStringList &parameters = {}, Rows *rows = nullptr);

    // COPY ... FROM STDIN: starts it, sends data (whole lines of the text format), ends it.
    QString beginCopy(const QString &sql);
    QString sendCopyData(const QByteArray &data);
    QString endCopy();
    bool isCopying() const { return m_copying; }

    // The connection to the server is gone (it closed, or the server ended this session).
    bool isLost() const;
    enum class Transaction { None, Open, Failed };
    Transaction transaction() const;

private:
    // Waits until the socket is ready for reading (or writing), calling whileWaiting between
    // polls; false after `timeoutMs` (negative: no limit).
    bool waitForSocket(bool forWriting, int timeoutMs);
    QString collectResults(Rows *rows);
    QString connectionError() const;

    pg_conn *m_conn = nullptr;
    std::function<void()> m_whileWaiting;
    bool m_copying = false;
};
