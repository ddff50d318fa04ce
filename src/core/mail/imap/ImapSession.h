#pragma once

#include "ImapUrl.h"

#include <functional>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class MessageTranslator;
struct mailimap;
struct _mailstream;

// One read-only connection to an IMAP server through libetpan, for one thread at a time. Folders
// are opened with EXAMINE and bodies fetched with BODY.PEEK[], so that no flag changes; nothing
// is ever stored, expunged or deleted. With TLS (imaps://, or STARTTLS) the server's certificate
// chain is verified for the host before the password is sent; a certificate that does not verify
// is accepted only when the caller trusts its SHA-256 fingerprint.
// Each step returns the empty text on success, or a message that names the server (and the
// folder) and the cause: the server's own words when it answered, the connection's otherwise.
class ImapSession {
public:
    struct Fetched {
        quint32 uid = 0;
        QByteArray bytes;
    };
    // Whether an unverified certificate with this fingerprint ("AB:CD:...") is trusted.
    using TrustCheck = std::function<bool(const QString &fingerprint)>;
    // Offers a certificate that is not trusted to the user: `refusal` says why (naming the host
    // and the fingerprint). True when it is to be trusted (and the offer remembered it).
    using TrustOffer = std::function<bool(const QString &refusal, const QString &fingerprint)>;

    // Network operations give up after `timeoutSeconds` without progress. `translator` (which
    // outlives the session) translates the fixed parts of the messages.
    ImapSession(ImapUrl url, const MessageTranslator &translator, int timeoutSeconds = 30);
    ~ImapSession();
    ImapSession(const ImapSession &) = delete;
    ImapSession &operator=(const ImapSession &) = delete;

    QString connect(const TrustCheck &trusted);
    // connect(), and when the certificate is refused only because nobody trusts it, `offer`
    // decides; after a yes the session connects anew, trusting that certificate.
    QString connect(const TrustCheck &trusted, const TrustOffer &offer);
    QString login(const QString &password);
    // EXAMINE of url.folder; `uidValidity` receives the folder's UIDVALIDITY.
    QString examine(quint32 &uidValidity);
    // The UIDs of the folder from `fromUid` on (1: every message) and, when `since` is valid,
    // of messages dated that day or later; ascending, each once.
    QString search(quint32 fromUid, const QDate &since, QList<quint32> &uids);
    // The messages with `uids`, in one UID FETCH; a UID the server no longer has is missing
    // from `messages`.
    QString fetch(const QList<quint32> &uids, QList<Fetched> &messages);
    // The names of every folder of the account, decoded.
    QString listFolders(QStringList &folders);

    // Whether the connection itself failed (lost, timed out), as opposed to a refusal.
    bool connectionLost() const { return m_lost; }
    // The fingerprint of the server's certificate after connect() with TLS; empty otherwise.
    const QString &fingerprint() const { return m_fingerprint; }

    // Whether connect() refused the server's certificate only because nobody trusts it.
    bool certificateUntrusted() const { return m_untrusted; }

    // The certificate check alone, for a chain of DER certificates (leaf first): the empty text
    // when it verifies for `host` or `trusted` accepts its fingerprint (asked only when the quick
    // check against the system's roots refuses the chain), else the refusal.
    static QString checkCertificates(const QList<QByteArray> &chain, const QString &host,
                                     const TrustCheck &trusted, const MessageTranslator &translator,
                                     QString *fingerprint);

private:
    // TLS on `stream` from now on, its certificate judged; the empty text or the refusal.
    QString startTls(_mailstream *stream, const TrustCheck &trusted);
    // A fresh libetpan session, for a second connect().
    void reset();
    // The message for a failed libetpan call `code` of `what`.
    QString failure(int code, const QString &what);

    ImapUrl m_url;
    const MessageTranslator &m_translator;
    mailimap *m_imap = nullptr;
    int m_timeoutSeconds;
    QString m_fingerprint;
    bool m_lost = false;
    bool m_untrusted = false;
    bool m_connected = false;
};
