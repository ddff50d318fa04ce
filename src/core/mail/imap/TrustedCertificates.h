#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class MessageTranslator;

// The server certificates the user trusts although they do not verify (a self-signed
// certificate of a server of one's own), each by its SHA-256 fingerprint and for one host only.
// Kept in a JSON file of the application-data folder ("imap-trusted-certificates.json"),
// replaced atomically.
class TrustedCertificates {
public:
    // The store in `path`; nothing is read before load().
    explicit TrustedCertificates(QString path);
    // The file in the application-data folder.
    static QString defaultPath();

    // Reads the file. A missing file is an empty store; a file that cannot be read or parsed
    // gives an error naming the file and the cause (the store stays empty), its fixed parts
    // through `translator`.
    QString load(const MessageTranslator &translator);
    // Writes the store; an error names the file and the cause.
    QString save() const;

    // Whether the certificate with `fingerprint` (any letter case, with or without colons) is
    // trusted for `host`.
    bool trusts(const QString &host, const QString &fingerprint) const;
    void trust(const QString &host, const QString &fingerprint);

    // A fingerprint as the program shows it: upper-case hex pairs joined by colons.
    static QString normalized(const QString &fingerprint);

private:
    QString m_path;
    QHash<QString, QStringList> m_byHost; // lower-case host -> normalized fingerprints
};
