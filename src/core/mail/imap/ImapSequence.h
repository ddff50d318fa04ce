#pragma once

#include "ImapSession.h"
#include "ImapUrl.h"
#include "mail/mailbox/MessageSequence.h"

#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <QDate>
#include <QList>

class MessageTranslator;

// The messages of a folder on an IMAP server, in UID order. At the first next() the sequence
// connects, logs in, opens the folder with EXAMINE and asks for the UIDs to read; then it fetches
// the messages kBatch at a time (one UID FETCH of BODY.PEEK[] each), so that the network's
// latency is paid once per batch. The next batch is fetched on a thread of its own while the run
// parses the messages of the current one, so at most two batches are held. Each message carries
// its bytes and is called "<folder>;UID=<uid>".
// Problems come in order among the messages: a folder that cannot be read at all (no password,
// the server unreachable, its certificate not trusted, the login refused, the folder missing)
// gives one problem item naming the URL; a message that vanished between the search and the
// fetch gives a problem item naming its UID; a connection lost in the middle gives the messages
// before it, then a problem (ReadStopped) naming the UIDs not read.
class ImapSequence : public MessageSequence {
public:
    // What the sequence asks of the run it belongs to; lives longer than the sequence.
    class Access {
    public:
        virtual ~Access() = default;
        // The password of the account; nothing when there is none to be had.
        virtual std::optional<QString> password(const ImapUrl &url) = 0;
        // Whether an unverified certificate of the server with `fingerprint` is trusted.
        virtual bool trusts(const ImapUrl &url, const QString &fingerprint) = 0;
        // The first UID to read of the folder at `entry` (the run's path of it), given its
        // UIDVALIDITY now: 1 for every message.
        virtual quint32 firstUid(const QString &entry, const ImapUrl &url, quint32 uidValidity) = 0;
        // Only messages of the folder at `entry` dated this day or later; invalid for all.
        virtual QDate since(const QString &entry) const = 0;
        virtual const MessageTranslator &translator() const = 0;
    };

    // Messages fetched per request.
    static constexpr qsizetype kBatch = 100;

    // The folder at `path`, an "imap://" or "imaps://" URL.
    ImapSequence(const QString &path, Access &access);
    ~ImapSequence() override;

    std::optional<SourceMessage> next() override;
    double progress() const override;

private:
    // Connects and lists the UIDs; a problem item when the folder cannot be read.
    std::optional<SourceMessage> start();
    QString open(const ImapUrl &url);
    struct Batch {
        QList<quint32> uids;
        QList<ImapSession::Fetched> messages;
        QString error;
    };
    // Starts fetching the next batch, if any, on a thread of its own.
    void fetchNextBatch();
    // Takes the batch being fetched into m_ready and starts the next; a problem item when the
    // fetch failed.
    std::optional<SourceMessage> takeBatch();
    SourceMessage message(quint32 uid, QByteArray bytes) const;
    SourceMessage vanished(quint32 uid) const;
    SourceMessage problem(MailboxProblem::Kind kind, const QString &reason) const;

    QString m_path;
    Access &m_access;
    std::optional<ImapUrl> m_url;
    std::unique_ptr<ImapSession> m_session;
    QList<quint32> m_uids;
    qsizetype m_fetched = 0; // of m_uids
    qsizetype m_given = 0;   // items of messages given
    std::deque<SourceMessage> m_ready;
    // The batch being fetched; the session is used by that fetch alone until it is taken.
    // Declared after the session, so that it is waited for before the session goes.
    std::future<Batch> m_fetching;
    bool m_started = false;
    bool m_done = false;
};
