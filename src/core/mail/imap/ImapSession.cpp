/*
 * Runs one IMAP connection through libetpan and turns its result codes into translated sentences;
 * an empty string means success. Callers go through connect() and login(), then examine() before
 * search() or fetch(), while listFolders() needs no open folder. connect() sets up TLS as the URL
 * asks and has the certificate judged before login() can send the password. m_lost and m_connected
 * tell whether the connection stands, which decides how failure() words an error and whether the
 * destructor asks for a logout. Result lists from libetpan get an owner before the code is
 * checked, so they are freed on each return path.
 */
#include "ImapSession.h"

#include "common/MessageTranslator.h"
#include "FolderName.h"
#include "SocketStream.h"
#include "SystemRootCheck.h"

#include <algorithm>
#include <libetpan/libetpan.h>
#include <memory>
#include <QSslCertificate>
#include <QSslError>

namespace {

// Owners of libetpan's results; each frees with the function libetpan names for it.
struct SearchKeyFree {
    void operator()(mailimap_search_key *key) const { mailimap_search_key_free(key); }
};
struct SetFree {
    void operator()(mailimap_set *set) const { mailimap_set_free(set); }
};
struct FetchTypeFree {
    void operator()(mailimap_fetch_type *type) const { mailimap_fetch_type_free(type); }
};
struct SearchResultFree {
    void operator()(clist *list) const { mailimap_search_result_free(list); }
};
struct FetchListFree {
    void operator()(clist *list) const { mailimap_fetch_list_free(list); }
};
struct ListResultFree {
    void operator()(clist *list) const { mailimap_list_result_free(list); }
};

// The two longer codes come from mailimap_connect() and tell whether the greeting already counts
// the client as logged in; both are successes.
bool succeeded(int code)
{
    return code == MAILIMAP_NO_ERROR || code == MAILIMAP_NO_ERROR_AUTHENTICATED ||
           code == MAILIMAP_NO_ERROR_NON_AUTHENTICATED;
}

// The message attribute's UID and body, when it has both.
bool readFetched(const mailimap_msg_att *att, ImapSession::Fetched &fetched)
{
    // A server may send FETCH data nobody asked for, such as changed flags; without a body or a
    // UID the result is false and fetch() drops it. The attributes may come in any order, so the
    // whole list is read.
    bool hasBody = false;
    for (clistiter *it = clist_begin(att->att_list); it; it = clist_next(it)) {
        const auto *item = static_cast<const mailimap_msg_att_item *>(clist_content(it));
        if (item->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC)
            continue;
        const mailimap_msg_att_static *data = item->att_data.att_static;
        if (data->att_type == MAILIMAP_MSG_ATT_UID) {
            fetched.uid = data->att_data.att_uid;
        } else if (data->att_type == MAILIMAP_MSG_ATT_BODY_SECTION &&
                   data->att_data.att_body_section->sec_body_part) {
            const mailimap_msg_att_body_section *section = data->att_data.att_body_section;
            // Copied with its length, so zero bytes in a message are kept and the copy outlives
            // the libetpan list.
            fetched.bytes =
                QByteArray(section->sec_body_part, static_cast<qsizetype>(section->sec_length));
            hasBody = true;
        }
    }
    return hasBody && fetched.uid > 0;
}

} // namespace

ImapSession::ImapSession(ImapUrl url, const MessageTranslator &translator, int timeoutSeconds)
    : m_url(std::move(url)), m_translator(translator), m_imap(mailimap_new(0, nullptr)),
      m_timeoutSeconds(timeoutSeconds)
{
    mailimap_set_timeout(m_imap, timeoutSeconds);
}

ImapSession::~ImapSession()
{
    if (m_connected && !m_lost)
        mailimap_logout(m_imap);
    mailimap_free(m_imap);
}

// m_lost stays set once it is: a later error is worded as a lost connection too, whatever its
// code. connect() sets it at its start, so a refused STARTTLS also reads as a failed connection.
// While the connection stands, the server's own answer, if there is one, is added in brackets
// instead.
QString ImapSession::failure(int code, const QString &what)
{
    if (code == MAILIMAP_ERROR_STREAM || code == MAILIMAP_ERROR_CONNECTION_REFUSED ||
        code == MAILIMAP_ERROR_SSL || code == MAILIMAP_ERROR_PARSE)
        m_lost = true;
    QString text = what;
    if (m_lost) {
        const QString cause = SocketStream::failure(m_imap->imap_stream);
        text += QLatin1Char(' ') +
                (cause.isEmpty()
                     ? m_translator.translate(QStringLiteral("(the connection to %1 failed)"))
                           .arg(m_url.server())
                     : m_translator.translate(QStringLiteral("(the connection to %1 failed: %2)"))
                           .arg(m_url.server(), cause));
    } else if (m_imap->imap_response && *m_imap->imap_response) {
        text += QStringLiteral(" (") + QString::fromUtf8(m_imap->imap_response) + QLatin1Char(')');
    }
    return text;
}

QString ImapSession::connect(const TrustCheck &trusted)
{
    m_lost = true; // until the session stands
    m_untrusted = false;
    QString cause;
    mailstream *stream = SocketStream::open(m_url.host, m_url.port, m_timeoutSeconds, cause);
    if (!stream) {
        return m_translator.translate(QStringLiteral("Cannot connect to the IMAP server %1:"))
                   .arg(m_url.server()) +
               QLatin1Char(' ') + cause + QLatin1Char('.');
    }
    // With imaps:// the certificate is judged before the server's greeting is even read.
    if (m_url.security == ImapUrl::Security::Tls) {
        if (QString refused = startTls(stream, trusted); !refused.isEmpty()) {
            // The stream does not belong to m_imap yet, so it is closed by hand; a refusal after
            // STARTTLS leaves it to m_imap.
            mailstream_close(stream);
            return refused;
        }
    }
    const int code = mailimap_connect(m_imap, stream); // owns the stream from now on
    if (!succeeded(code)) {
        return failure(code, m_translator
                                 .translate(QStringLiteral("The IMAP server %1 did not "
                                                           "greet."))
                                 .arg(m_url.server()));
    }
    if (m_url.security == ImapUrl::Security::StartTls) {
        // This only gets the server's consent; the handshake and the certificate check follow on
        // the same stream.
        if (const int started = mailimap_starttls(m_imap); !succeeded(started)) {
            return failure(started, m_translator
                                        .translate(QStringLiteral("The server %1 refused to "
                                                                  "start TLS (STARTTLS)."))
                                        .arg(m_url.server()));
        }
        if (QString refused = startTls(m_imap->imap_stream, trusted); !refused.isEmpty())
            return refused;
    }
    m_lost = false;
    m_connected = true;
    return {};
}

QString ImapSession::connect(const TrustCheck &trusted, const TrustOffer &offer)
{
    const QString refusal = connect(trusted);
    // Only a refusal over the certificate reaches the user: after a failed socket or handshake
    // m_untrusted is false and the text is returned as it is.
    if (refusal.isEmpty() || !m_untrusted || !offer || !offer(refusal, m_fingerprint))
        return refusal;
    reset();
    // The user's yes covers this certificate, not the server: another unverified one is refused
    // without a second offer. The copy matters, because checkCertificates() stores the new
    // fingerprint in m_fingerprint before it asks `trusted`; compared with the member, each
    // certificate would match itself.
    const QString accepted = m_fingerprint;
    return connect([accepted](const QString &fingerprint) { return fingerprint == accepted; });
}

void ImapSession::reset()
{
    mailimap_free(m_imap);
    m_imap = mailimap_new(0, nullptr);
    mailimap_set_timeout(m_imap, m_timeoutSeconds);
    m_connected = false;
}

QString ImapSession::startTls(mailstream *stream, const TrustCheck &trusted)
{
    QList<QByteArray> chain;
    if (const QString cause = SocketStream::startTls(stream, m_url.host, chain); !cause.isEmpty()) {
        return m_translator.translate(QStringLiteral("No TLS connection to the server %1:"))
                   .arg(m_url.server()) +
               QLatin1Char(' ') + cause + QLatin1Char('.');
    }
    const QString refusal =
        checkCertificates(chain, m_url.host, trusted, m_translator, &m_fingerprint);
    // A refusal with a fingerprint: the chain did not verify and nobody trusts it yet.
    m_untrusted = !refusal.isEmpty() && !m_fingerprint.isEmpty();
    return refusal;
}

// Three ways lead to acceptance, tried in turn: SystemRootCheck, the caller's `trusted` (which may
// be null), then Qt's full verification. So `trusted` is asked only about a chain the first did
// not accept. When the first certificate is absent or cannot be read, the chain is refused and
// `fingerprint` is not written.
QString ImapSession::checkCertificates(const QList<QByteArray> &chain, const QString &host,
                                       const TrustCheck &trusted,
                                       const MessageTranslator &translator, QString *fingerprint)
{
    QList<QSslCertificate> certificates;
    for (const QByteArray &der : chain)
        certificates << QSslCertificate(der, QSsl::Der);
    if (certificates.isEmpty() || certificates.first().isNull()) {
        return translator.translate(QStringLiteral("The server %1 showed no certificate."))
            .arg(host);
    }
    // Upper-case hex pairs joined by colons, in the form "0A:FF:...": 32 bytes give 64 digits and
    // 31 colons, 95 characters. The lambdas in connect() and ImapSequence::openHelpers() compare
    // this text exactly.
    const QString print = QString::fromLatin1(
        certificates.first().digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    // Set before the chain is judged, so it is known for an accepted certificate too, not just for
    // a refused one.
    if (fingerprint)
        *fingerprint = print;
    if (SystemRootCheck::verifies(chain, host) || (trusted && trusted(print)))
        return {};
    // The full check words the causes, and has the last word on a chain the quick one refused.
    const QList<QSslError> errors = QSslCertificate::verify(certificates, host);
    if (errors.isEmpty())
        return {};
    QStringList causes;
    for (const QSslError &error : errors)
        causes << error.errorString();
    causes.removeDuplicates();
    return translator
        .translate(QStringLiteral("The certificate of the server %1 is not trusted (%2). Its "
                                  "SHA-256 fingerprint is %3."))
        .arg(host, causes.join(QStringLiteral("; ")), print);
}

QString ImapSession::login(const QString &password)
{
    const int code =
        mailimap_login(m_imap, m_url.user.toUtf8().constData(), password.toUtf8().constData());
    if (succeeded(code))
        return {};
    return failure(code, m_translator
                             .translate(QStringLiteral("The server %1 refused the user name %2 "
                                                       "or its password."))
                             .arg(m_url.server(), m_url.user));
}

QString ImapSession::examine(quint32 &uidValidity)
{
    const int code = mailimap_examine(m_imap, FolderName::encode(m_url.folder).constData());
    if (!succeeded(code)) {
        return failure(code, m_translator
                                 .translate(QStringLiteral("The folder \"%1\" cannot be opened "
                                                           "on the server %2."))
                                 .arg(m_url.folder, m_url.server()));
    }
    // 0 when libetpan has no selection data. ImapSequence compares the value between connections,
    // since UIDs name the same messages only under the same UIDVALIDITY.
    uidValidity = m_imap->imap_selection_info ? m_imap->imap_selection_info->sel_uidvalidity : 0;
    return {};
}

QString ImapSession::search(quint32 fromUid, const QDate &since, QList<quint32> &uids)
{
    std::unique_ptr<mailimap_search_key, SearchKeyFree> key(
        mailimap_search_key_new_multiple_empty());
    // From UID 1 the search asks for ALL, from 50 for "UID 50:*", as libetpan writes a 0 at the
    // end of a set as "*". The added keys belong to `key` and are freed with it.
    mailimap_search_key_multiple_add(
        key.get(), fromUid > 1 ? mailimap_search_key_new_uid(mailimap_set_new_interval(fromUid, 0))
                               : mailimap_search_key_new_all());
    // A message must match both keys. SINCE goes by the day the server has for the message's
    // arrival, not by its Date header.
    if (since.isValid()) {
        mailimap_search_key_multiple_add(key.get(), mailimap_search_key_new_since(mailimap_date_new(
                                                        since.day(), since.month(), since.year())));
    }
    clist *found = nullptr;
    const int code = mailimap_uid_search(m_imap, nullptr, key.get(), &found);
    const std::unique_ptr<clist, SearchResultFree> result(found);
    if (!succeeded(code)) {
        return failure(code, m_translator
                                 .translate(QStringLiteral("The messages of the folder \"%1\" on "
                                                           "the server %2 cannot be listed."))
                                 .arg(m_url.folder, m_url.server()));
    }
    uids.clear();
    // When the highest UID is 49, "50:*" means 49 to 50 and brings back 49; the test drops it and
    // `uids` ends up empty.
    for (clistiter *it = result ? clist_begin(result.get()) : nullptr; it; it = clist_next(it)) {
        // "UID n:*" always includes the last message, even when its UID is below n.
        if (const quint32 uid = *static_cast<const uint32_t *>(clist_content(it)); uid >= fromUid)
            uids << uid;
    }
    // The server may list UIDs in any order, while takeBatch() in ImapSequence pairs them with
    // messages in one ascending pass and gives one item for each.
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    return {};
}

QString ImapSession::fetch(const QList<quint32> &uids, QList<Fetched> &messages)
{
    messages.clear();
    if (uids.isEmpty())
        return {};
    const std::unique_ptr<mailimap_set, SetFree> set(mailimap_set_new_empty());
    // Each UID is named by itself, not as part of a range, so that a message the search left out
    // is not fetched along.
    for (const quint32 uid : uids)
        mailimap_set_add_single(set.get(), uid);
    const std::unique_ptr<mailimap_fetch_type, FetchTypeFree> type(
        mailimap_fetch_type_new_fetch_att_list_empty());
    mailimap_fetch_type_new_fetch_att_list_add(type.get(), mailimap_fetch_att_new_uid());
    // PEEK leaves the Seen flag alone, and a null section asks for the whole message, headers
    // included.
    mailimap_fetch_type_new_fetch_att_list_add(
        type.get(), mailimap_fetch_att_new_body_peek_section(mailimap_section_new(nullptr)));
    clist *fetched = nullptr;
    SocketStream::expectBulk(m_imap->imap_stream, true);
    const int code = mailimap_uid_fetch(m_imap, set.get(), type.get(), &fetched);
    // Switched back before the code is checked, so a failed fetch does not leave it on.
    SocketStream::expectBulk(m_imap->imap_stream, false);
    const std::unique_ptr<clist, FetchListFree> result(fetched);
    if (!succeeded(code)) {
        return failure(code,
                       m_translator
                           .translate(QStringLiteral("Fetching the messages from UID %1 of the "
                                                     "folder \"%2\" on the server %3 failed."))
                           .arg(QString::number(uids.first()), m_url.folder, m_url.server()));
    }
    // A UID the server no longer has is simply absent and no error; the caller has to compare with
    // what it asked for.
    for (clistiter *it = result ? clist_begin(result.get()) : nullptr; it; it = clist_next(it)) {
        Fetched message;
        if (readFetched(static_cast<const mailimap_msg_att *>(clist_content(it)), message))
            messages << std::move(message);
    }
    // Ascending like the UIDs asked for, which takeBatch() in ImapSequence counts on.
    std::sort(messages.begin(), messages.end(),
              [](const Fetched &a, const Fetched &b) { return a.uid < b.uid; });
    return {};
}

QString ImapSession::listFolders(QStringList &folders)
{
    clist *listed = nullptr;
    // The pattern "*" matches names at each level of the hierarchy, so subfolders are listed too.
    const int code = mailimap_list(m_imap, "", "*", &listed);
    const std::unique_ptr<clist, ListResultFree> result(listed);
    if (!succeeded(code)) {
        return failure(code, m_translator
                                 .translate(QStringLiteral("The folders on the server %1 cannot "
                                                           "be listed."))
                                 .arg(m_url.server()));
    }
    folders.clear();
    for (clistiter *it = result ? clist_begin(result.get()) : nullptr; it; it = clist_next(it)) {
        const auto *folder = static_cast<const mailimap_mailbox_list *>(clist_content(it));
        if (folder->mb_name)
            folders << FolderName::decode(QByteArray(folder->mb_name));
    }
    return {};
}
