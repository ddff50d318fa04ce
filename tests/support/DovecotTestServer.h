#pragma once

#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throwaway Dovecot IMAP server for one test program, from the Debian package: a configuration
// of its own in a temporary folder (a passwd-file with one user, the mail in that folder, a
// self-signed certificate made with openssl), listening on 127.0.0.1 only, at two free ports:
// plain IMAP (which offers STARTTLS) and IMAP over TLS. Stopped and removed when the object goes.
// Run as root, the server runs as the package's "dovecot" user in a folder that user owns.
//
// The fixture fills and inspects folders over plain IMAP to 127.0.0.1 (libetpan), as a mail
// client would: APPEND, CREATE, DELETE, FETCH FLAGS, STORE \Deleted + EXPUNGE.
class DovecotTestServer {
public:
    DovecotTestServer();
    ~DovecotTestServer();
    DovecotTestServer(const DovecotTestServer &) = delete;
    DovecotTestServer &operator=(const DovecotTestServer &) = delete;

    // How the server stores mail. Maildir: a file for each message, so that a message expunged
    // is gone at once for every session (which the tests of a message that vanishes need).
    // Mdbox: Dovecot's format of many messages to a file, as servers of many users run it:
    // folders open and messages are read without opening a file for each (for the benchmark).
    enum class Storage { Maildir, Mdbox };

    // Makes the configuration and starts the server. Returns the cause of a failure, or the
    // empty text; a machine without the package gives a cause that starts with "no Dovecot".
    QString start(Storage storage = Storage::Maildir);
    // Stops the server at once, as a crash would: every process of it is killed.
    void kill();
    bool isRunning() const { return m_running; }
    // Processor seconds the server's processes have used so far, those that ended included.
    double cpuSeconds() const;
    // Runs the server's processes, and those it starts from now on, on these processors only
    // (for a benchmark that keeps the server off the processors it measures on).
    bool setProcessors(const QList<int> &processors) const;

    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("s3cret \"pw\""); }
    int imapPort() const { return m_imapPort; }
    int imapsPort() const { return m_imapsPort; }
    // "imaps://tester@127.0.0.1:PORT/FOLDER", or with imap:// on the plain port (no TLS).
    QString url(const QString &folder, bool tls = true) const;
    // The SHA-256 fingerprint of the server's certificate, "AB:CD:...".
    QString fingerprint() const { return m_fingerprint; }

    // Appends `messages` to `folder` (made when missing), in order. Returns the cause of a
    // failure, or the empty text.
    QString append(const QString &folder, const QList<QByteArray> &messages);
    QString createFolder(const QString &folder);
    QString deleteFolder(const QString &folder);
    // Expunges the message with `uid`.
    QString expunge(const QString &folder, quint32 uid);
    // "UID:FLAGS" per message of `folder` (flags sorted, space-separated), in UID order; `error`
    // is set on failure.
    QStringList flags(const QString &folder, QString *error = nullptr);

private:
    QString writeConfiguration(Storage storage);
    QString makeCertificate();
    qint64 masterPid() const;
    // The processes of the server: the master and every process of its session.
    QList<qint64> processes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_runAs; // the user the server runs as
    int m_imapPort = 0;
    int m_imapsPort = 0;
    QString m_fingerprint;
    bool m_running = false;
};
