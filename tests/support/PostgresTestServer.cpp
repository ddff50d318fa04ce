/*
 * Builds a PostgreSQL cluster with initdb, runs it with pg_ctl and talks to it through libpq.
 * start() has to come first: it fills the program folder, superuser name, port and temporary
 * folder that the other calls and the URI builders read. Its steps report a failure as a text,
 * where empty means success. SQL takes one path: createDatabase() calls execute(), which calls
 * query(), and that opens a new superuser connection over the socket for each call.
 */
#include "PostgresTestServer.h"

#include "ServerProcess.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVersionNumber>
#include <unistd.h>

namespace {

// The server programs of the newest PostgreSQL installed the Debian way.
QString serverBinDir()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString &version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        const QVersionNumber number = QVersionNumber::fromString(version);
        // Versions are compared as numbers, since as text "9.6" would sort after "16". A folder
        // name that does not begin with a number gives a null version, which is not greater than
        // the initial null one and so is passed over.
        if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable() && number > bestVersion) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

// Name of the effective user, used as the superuser's name when the tests do not run as root;
// "postgres" when the system knows no name for the user id.
QString userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("postgres");
}

// libpq keyword values for the superuser over the socket.
struct Connection {
    PGconn *conn = nullptr;
    // Runs however query() ends; libpq wants PQfinish() even for a connection that failed, and
    // accepts null.
    ~Connection() { PQfinish(conn); }
};

// Makes an SQL string literal by doubling single quotes: it's becomes 'it''s'. Backslashes stay as
// they are, which fits the server's default of standard_conforming_strings=on.
QString quotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

PostgresTestServer::PostgresTestServer() = default;

// The members are destroyed after this body, so the server is stopped while its folder still
// exists.
PostgresTestServer::~PostgresTestServer()
{
    stop();
}

QString PostgresTestServer::binary(const QString &name) const
{
    return m_binDir + QLatin1Char('/') + name;
}

QString PostgresTestServer::run(const QString &program, const QStringList &arguments) const
{
    return ServerProcess::run(binary(program), arguments,
                              m_asPostgresUser ? QStringLiteral("postgres") : QString(), 120000);
}

QString PostgresTestServer::start(bool durable)
{
    m_binDir = serverBinDir();
    if (m_binDir.isEmpty())
        return QStringLiteral("no PostgreSQL server is installed (/usr/lib/postgresql/*/bin)");
    m_asPostgresUser = ::geteuid() == 0;
    m_superUser = m_asPostgresUser ? QStringLiteral("postgres") : userName();
    // The socket path must stay short (about 100 bytes), and the "postgres" user must reach the
    // folder: under /tmp when running as root or when the test's own temporary folder is deep.
    QString base = QDir::tempPath();
    if (m_asPostgresUser || base.size() > 40)
        base = QStringLiteral("/tmp");
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorvix-pg-XXXXXX"));
    if (!m_dir->isValid())
        return QStringLiteral("cannot make a temporary folder: ") + m_dir->errorString();
    // Must come before initdb, which runs as "postgres" and has to create the data folder inside a
    // folder that root has made.
    if (m_asPostgresUser) {
        if (QString cause = ServerProcess::handOver(m_dir->path(), QStringLiteral("postgres"));
            !cause.isEmpty())
            return QStringLiteral("PostgreSQL server: ") + cause;
    }
    m_port = ServerProcess::freePort();
    const QString data = m_dir->filePath(QStringLiteral("data"));
    // Trust on local connections is what lets query() connect without a password. The --no-sync
    // option concerns only the files initdb itself writes; whether the running server syncs is
    // settled by `durable` below.
    if (QString cause =
            run(QStringLiteral("initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-U"), m_superUser,
                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                 QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C"),
                 QStringLiteral("--no-sync")});
        !cause.isEmpty())
        return cause;
    // One single argument for pg_ctl's -o, which hands it on to the server's command line. Blanks
    // separate the options there, so the folder's path must not contain one.
    QString options = QStringLiteral("-k %1 -h 127.0.0.1 -p %2 -c max_connections=40")
                          .arg(m_dir->path())
                          .arg(m_port);
    if (!durable)
        options +=
            QStringLiteral(" -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    // With -w, pg_ctl returns only when the server accepts connections or the start has failed;
    // the CREATE ROLE below relies on that.
    if (QString cause =
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-s"),
                 QStringLiteral("-D"), data, QStringLiteral("-l"),
                 m_dir->filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options});
        !cause.isEmpty())
        return cause;
    // Set before the role is made: if that statement fails, start() returns a cause although the
    // server is up, and stop() must still end it.
    m_running = true;
    return execute(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                                                   .arg(passwordUser(), quotedLiteral(password())));
}

void PostgresTestServer::stop()
{
    if (!m_running)
        return;
    // Cleared first, so that a later call, such as the destructor's after an explicit stop(),
    // returns at once.
    m_running = false;
    run(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-s"),
                                   QStringLiteral("-m"), QStringLiteral("immediate"),
                                   QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data"))});
}

QString PostgresTestServer::socketFolder() const
{
    return m_dir ? m_dir->path() : QString();
}

// Connects to "postgres", which initdb creates, because a statement can only be sent from within
// some existing database. The name is quoted, so its case is kept, but it must not contain a
// double quote.
QString PostgresTestServer::createDatabase(const QString &name)
{
    return execute(QStringLiteral("postgres"),
                   QStringLiteral("CREATE DATABASE \"%1\" OWNER %2").arg(name, passwordUser()));
}

QString PostgresTestServer::execute(const QString &database, const QString &sql) const
{
    QString error;
    query(database, sql, &error);
    return error;
}

// When `sql` holds several statements, PQexec() gives back the result of the last one only. An
// empty list can mean no rows or a failure; `error` tells them apart.
QStringList PostgresTestServer::query(const QString &database, const QString &sql,
                                      QString *error) const
{
    Connection connection;
    connection.conn = PQconnectdb(socketUri(database).toUtf8().constData());
    QStringList rows;
    QString cause;
    if (PQstatus(connection.conn) != CONNECTION_OK) {
        cause = QString::fromUtf8(PQerrorMessage(connection.conn));
    } else {
        PGresult *result = PQexec(connection.conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        // A statement that returns no rows, such as CREATE ROLE, ends with PGRES_COMMAND_OK and
        // has zero tuples, so the loop below adds nothing for it.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            cause = QString::fromUtf8(PQresultErrorMessage(result));
        } else {
            for (int row = 0; row < PQntuples(result); ++row) {
                QStringList fields;
                for (int field = 0; field < PQnfields(result); ++field) {
                    // PQgetvalue() gives an empty string for NULL as well, so only PQgetisnull()
                    // can tell the two apart.
                    fields << (PQgetisnull(result, row, field)
                                   ? QStringLiteral("<null>")
                                   : QString::fromUtf8(PQgetvalue(result, row, field)));
                }
                rows << fields.join(QLatin1Char('|'));
            }
        }
        PQclear(result);
    }
    // Written on success too, as an empty text, so a caller can reuse one variable. Trimming
    // removes the line break that ends libpq's messages.
    if (error)
        *error = cause.trimmed();
    return rows;
}

QString PostgresTestServer::socketUri(const QString &database) const
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(m_superUser);
    url.setPath(QLatin1Char('/') + database);
    // The folder goes into the query part because its slashes could not stand as a plain host:
    // /tmp/a becomes host=%2Ftmp%2Fa. libpq takes a host that starts with a slash as a socket
    // folder.
    url.setQuery(QStringLiteral("host=") +
                 QString::fromUtf8(QUrl::toPercentEncoding(socketFolder())) +
                 QStringLiteral("&port=") + QString::number(m_port));
    return url.toString(QUrl::FullyEncoded);
}

QString PostgresTestServer::tcpUri(const QString &database, const QString &user) const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
        .arg(QString::fromUtf8(QUrl::toPercentEncoding(user)))
        .arg(m_port)
        .arg(QString::fromUtf8(QUrl::toPercentEncoding(database)));
}
