#pragma once

#include <optional>
#include <QString>

// The URL of a folder on an IMAP server, as an input entry names it:
// "imaps://USER@HOST[:PORT]/FOLDER" (TLS from the start, port 993), or "imap://..." (port 143),
// which means STARTTLS, or no TLS at all when HOST is a loopback address (the traffic never
// leaves the machine). The user name is required; a password never belongs in it. A missing
// folder is "INBOX". The user name and the folder are percent-decoded.
struct ImapUrl {
    enum class Security {
        Tls,      // imaps://
        StartTls, // imap:// to any host but a loopback address
        None,     // imap:// to a loopback address
    };

    Security security = Security::Tls;
    QString user;
    QString host; // without brackets for an IPv6 address
    int port = 993;
    QString folder = QStringLiteral("INBOX");

    // Nothing, with `*error` set to the reason, for a text that is no such URL.
    static std::optional<ImapUrl> parse(const QString &text, QString *error);
    // `text` as messages may show it: a password that it holds (which parse() refuses) left out.
    static QString withoutPassword(const QString &text);
    // Whether `host` is 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopback(const QString &host);
    // The URL for an account and a folder, with the port only when it is not the default.
    static ImapUrl of(Security security, const QString &user, const QString &host, int port,
                      const QString &folder);

    // The URL as the file list shows it (never with a password), the port only when it is not
    // the scheme's default.
    QString toString() const;
    // "imaps://USER@HOST:PORT": the account, under which its password is kept in the keyring
    // and its trusted certificates and folder states are remembered. Always with the port.
    QString account() const;
    // "HOST:PORT", for messages about the connection.
    QString server() const;

    bool operator==(const ImapUrl &) const = default;
};
