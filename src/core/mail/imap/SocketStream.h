#pragma once

#include <libetpan/mailstream_types.h>
#include <QByteArray>
#include <QList>
#include <QString>

// The connection of an IMAP session as a libetpan stream: a TCP socket of the program's own,
// plain or, after startTls(), with TLS through OpenSSL, handed to libetpan as a low-level stream
// driver, so that libetpan's IMAP client speaks through it unchanged.
// Why not libetpan's own TLS stream: it has GnuTLS take each TLS record from the socket with two
// system calls (its 5-byte header, then its body), and a server that writes small records (a
// Dovecot writes 4 KB ones) then costs four system calls and a record's overhead per 8 KB of mail.
// This stream takes in whatever the socket holds with one receive of up to 256 KB and lets
// OpenSSL decrypt from memory, and a read hands libetpan every record already received.
// Every wait ends after the timeout given to open(); writes never raise SIGPIPE. The server's
// certificate is not judged here: startTls() hands its chain to the caller, who decides before
// anything else is sent or read.
class SocketStream {
public:
    // A stream connected to `host`:`port` (each of the host's addresses tried in turn), which
    // mailimap_connect() takes over; nullptr with `error` set to the cause on failure.
    static mailstream *open(const QString &host, int port, int timeoutSeconds, QString &error);

    // TLS on `stream` (made by open()) from now on: the handshake with `host` (named to the server
    // unless it is an address), TLS 1.2 at least. `chain` receives the server's certificates
    // (DER, its own first). Returns the empty text, or the cause of the failure.
    static QString startTls(mailstream *stream, const QString &host, QList<QByteArray> &chain);

    // Whether a long reply (many messages) is coming on `stream`: until it is over, a read that
    // has to wait waits for 32 KB rather than for each TLS record, looking again after 0.2 ms
    // (longer while nothing comes), since the reply's end may be shorter.
    static void expectBulk(mailstream *stream, bool bulk);

    // Why the last read or write of `stream` failed ("the server closed the connection", "no
    // answer within 30 s", the system's text); empty when none failed.
    static QString failure(mailstream *stream);
};
