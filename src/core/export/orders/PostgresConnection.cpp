/*
 * Turns libpq's non-blocking connect and asynchronous query calls into plain calls that return
 * when the server has answered. Waits for an answer go through waitForSocket(), which sleeps in
 * short polls and calls m_whileWaiting between them. Statements go out through exec(), and
 * collectResults() must read their results to the end before the next statement can be sent. A
 * COPY is the exception: collectResults() stops early and sets m_copying, and the connection then
 * takes only copy data until endCopy().
 */
#include "PostgresConnection.h"

#include "PostgresTarget.h"

#include <libpq-fe.h>
#include <poll.h>
#include <QElapsedTimer>
#include <vector>

namespace {

constexpr int kPollMs = 100;
constexpr int kDefaultConnectTimeoutS = 10;

QString textOf(const char *message)
{
    return QString::fromUtf8(message).trimmed();
}

// libpq results must be freed with PQclear; this deleter does so on the early returns too.
struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

} // namespace

PostgresConnection::PostgresConnection(std::function<void()> whileWaiting)
    : m_whileWaiting(std::move(whileWaiting))
{
}

PostgresConnection::~PostgresConnection()
{
    // PQfinish accepts null, so an object that was never opened can go too; a failed attempt to
    // connect still has to be finished.
    PQfinish(m_conn);
}

QString PostgresConnection::connectionError() const
{
    return textOf(PQerrorMessage(m_conn));
}

bool PostgresConnection::waitForSocket(bool forWriting, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd socket{PQsocket(m_conn), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        if (socket.fd < 0)
            return true; // no socket: the next libpq call reports why
        const int ready = ::poll(&socket, 1, kPollMs);
        if (ready != 0)
            return true; // ready, or an error that the next libpq call reports
        // Looked at only after a poll has run out, so a limit of 250 ms ends at about 300 ms.
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs)
            return false;
        if (m_whileWaiting)
            m_whileWaiting();
    }
}

QString PostgresConnection::open(const PostgresTarget &target, const QString &password)
{
    QByteArrayList keys;
    QByteArrayList values;
    target.keywords(password, &keys, &values);
    int timeoutS = kDefaultConnectTimeoutS;
    if (const qsizetype at = keys.indexOf("connect_timeout"); at >= 0)
        timeoutS = std::max(2, values.at(at).toInt()); // libpq's own rule: at least 2 seconds
    // Text travels as UTF-8, whatever the server's default; the session names the program.
    keys << "client_encoding"
         << "fallback_application_name";
    values << "UTF8"
           << "Quorvix";
    // libpq wants two parallel arrays ended by null. The pointers lead into the bytes of `keys`
    // and `values`, so those lists must stay unchanged until the call returns.
    std::vector<const char *> keyPointers;
    std::vector<const char *> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys.at(i).constData());
        valuePointers.push_back(values.at(i).constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);

    m_conn = PQconnectStartParams(keyPointers.data(), valuePointers.data(), 0);
    if (!m_conn)
        return QStringLiteral("out of memory");
    QElapsedTimer clock;
    clock.start();
    // libpq asks its callers to start as if PQconnectPoll had just asked for writing.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (PQstatus(m_conn) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
           status != PGRES_POLLING_FAILED) {
        // The limit covers the whole attempt, not each wait: with 10 seconds allowed and 3 used
        // up, the next wait gets 7000 ms.
        const int left = timeoutS * 1000 - static_cast<int>(clock.elapsed());
        if (left <= 0 || !waitForSocket(status == PGRES_POLLING_WRITING, left))
            return QStringLiteral("the server did not answer within %1 seconds").arg(timeoutS);
        status = PQconnectPoll(m_conn);
    }
    if (PQstatus(m_conn) == CONNECTION_OK)
        return {};
    QString cause = connectionError();
    if (PQconnectionNeedsPassword(m_conn)) {
        cause += QStringLiteral(" (the server asks for a password: on the command line put it "
                                "into PGPASSWORD or ~/.pgpass, in the window into the password "
                                "field)");
    }
    return cause;
}

QString PostgresConnection::collectResults(Rows *rows)
{
    QString cause;
    for (;;) {
        while (PQisBusy(m_conn)) {
            waitForSocket(false, -1);
            if (!PQconsumeInput(m_conn))
                return connectionError();
        }
        const Result result(PQgetResult(m_conn));
        // A null result marks the end of the statement. Reading goes on to it even after an error,
        // or libpq would refuse the next statement.
        if (!result)
            return cause;
        switch (PQresultStatus(result.get())) {
        case PGRES_COMMAND_OK:
        case PGRES_EMPTY_QUERY:
            break;
        case PGRES_TUPLES_OK:
            for (int row = 0; rows && row < PQntuples(result.get()); ++row) {
                QStringList fields;
                for (int field = 0; field < PQnfields(result.get()); ++field) {
                    fields << (PQgetisnull(result.get(), row, field)
                                   ? QString()
                                   : QString::fromUtf8(PQgetvalue(result.get(), row, field)));
                }
                rows->append(fields);
            }
            break;
        case PGRES_COPY_IN:
            m_copying = true;
            return cause; // the data follows; no further result until endCopy()
        default:
            if (cause.isEmpty())
                cause = textOf(PQresultErrorMessage(result.get()));
            break;
        }
    }
}

QString PostgresConnection::exec(const QString &sql, const QStringList &parameters, Rows *rows)
{
    QByteArrayList encoded;
    std::vector<const char *> values;
    for (const QString &parameter : parameters)
        encoded << (parameter.isNull() ? QByteArray() : parameter.toUtf8());
    // A null pointer binds NULL, while an empty text that is not null binds an empty string: "A"
    // and a null QString become "A" and nullptr.
    for (qsizetype i = 0; i < encoded.size(); ++i)
        values.push_back(parameters.at(i).isNull() ? nullptr : encoded.at(i).constData());
    if (!PQsendQueryParams(m_conn, sql.toUtf8().constData(), static_cast<int>(values.size()),
                           nullptr, values.data(), nullptr, nullptr, 0))
        return connectionError();
    return collectResults(rows);
}

QString PostgresConnection::beginCopy(const QString &sql)
{
    if (QString cause = exec(sql); !cause.isEmpty())
        return cause;
    return m_copying ? QString() : QStringLiteral("the server did not start the copy");
}

QString PostgresConnection::sendCopyData(const QByteArray &data)
{
    if (PQputCopyData(m_conn, data.constData(), static_cast<int>(data.size())) != 1)
        return connectionError();
    return {};
}

QString PostgresConnection::endCopy()
{
    // Cleared before the end is sent, so a failure here does not leave the connection marked as
    // copying. Whether the server took the rows shows only in the results read below.
    m_copying = false;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        return connectionError();
    return collectResults(nullptr);
}

bool PostgresConnection::isLost() const
{
    return !m_conn || PQstatus(m_conn) == CONNECTION_BAD;
}

PostgresConnection::Transaction PostgresConnection::transaction() const
{
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_INTRANS:
    // A running COPY reads as active, so Open does not mean that a statement can be sent: the copy
    // has to be ended first.
    case PQTRANS_ACTIVE:
        return Transaction::Open;
    case PQTRANS_INERROR:
        return Transaction::Failed;
    // Idle, but also unknown, which libpq reports for a bad connection: None alone does not show
    // that the server can still be reached.
    default:
        return Transaction::None;
    }
}
