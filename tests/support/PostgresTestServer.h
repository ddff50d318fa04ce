#pragma once

#include <memory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throwaway PostgreSQL server for one test program, from the Debian server package: a new
// cluster in a temporary folder, listening on a Unix socket in that folder and on 127.0.0.1 at a
// free port, stopped and removed when the object goes. The server refuses to run as root, so
// when the tests run as root, the cluster belongs to the "postgres" user and its programs run as
// that user (runuser).
//
// Local (socket) connections are trusted; connections over 127.0.0.1 need a password
// (SCRAM), which passwordUser() has.
class PostgresTestServer {
public:
    PostgresTestServer();
    ~PostgresTestServer();
    PostgresTestServer(const PostgresTestServer &) = delete;
    PostgresTestServer &operator=(const PostgresTestServer &) = delete;

    // Makes and starts the cluster. Returns the cause of a failure, or the empty text. A machine
    // without the server package gives a cause that starts with "no PostgreSQL server".
    // Unless `durable`, the server never syncs to disk (fast, and enough for throwaway data);
    // a durable one runs with the settings of a fresh installation, as a benchmark wants.
    QString start(bool durable = false);
    // Stops the server at once (as a crash would); start() again is not possible.
    void stop();
    bool isRunning() const { return m_running; }

    // The folder of the Unix socket (a libpq "host" value) and the TCP port (also the socket's).
    QString socketFolder() const;
    int port() const { return m_port; }
    // The superuser, trusted on the socket.
    QString superUser() const { return m_superUser; }
    // A role that may log in over 127.0.0.1 with passwordOf() and owns the databases made by
    // createDatabase().
    static QString passwordUser() { return QStringLiteral("quorvix_pw"); }
    static QString password() { return QStringLiteral("s3cret 'pw'"); }

    // A new empty database owned by passwordUser(); returns the cause of a failure, or empty.
    QString createDatabase(const QString &name);
    // Runs SQL statements (joined by ";") on `database` as the superuser over the socket.
    // Returns the cause of a failure, or the empty text.
    QString execute(const QString &database, const QString &sql) const;
    // Rows of a query, each row's fields joined by "|", NULL shown as "<null>"; `error` is set on
    // failure.
    QStringList query(const QString &database, const QString &sql, QString *error = nullptr) const;

    // A libpq connection URI for `database` over the socket as the superuser (no password).
    QString socketUri(const QString &database) const;
    // A libpq connection URI for `database` over 127.0.0.1 as `user` (no password in it).
    QString tcpUri(const QString &database, const QString &user) const;

private:
    QString run(const QString &program, const QStringList &arguments) const;
    QString binary(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_binDir;
    QString m_superUser;
    bool m_asPostgresUser = false;
    int m_port = 0;
    bool m_running = false;
};
