#pragma once

#include "common/WorkerPool.h"
#include "ImapSession.h"
#include "ImapUrl.h"
#include "mail/mailbox/MessageSequence.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <QDate>
#include <QList>
#include <vector>

class MessageTranslator;

// The messages of a folder on an IMAP server, in UID order. At the first next() the sequence
// connects, logs in, opens the folder with EXAMINE and asks for the UIDs to read; then it fetches
// the messages kBatch at a time (one UID FETCH of BODY.PEEK[] each), so that the network's
// latency is paid once per batch. When there is more than one batch, further connections (up to
// kConnections in all, no more than there are batches) are opened meanwhile (each must see the
// same UIDVALIDITY and the certificate the first one was allowed) and they fetch batches in turn
// on threads of their own while the run parses;
// the batches are given in UID order all the same, and at most kAhead + 1 are held. Each
// message carries its bytes and is called "<folder>;UID=<uid>"; its location (the folder's URL as
// given, then ";UID=<uid>") reads it alone: EXAMINE and one UID FETCH, no search, no state, no
// date limit.
// Problems come in order among the messages: a folder that cannot be read at all (no password,
// the server unreachable, its certificate not trusted, the login refused, the folder missing)
// gives one problem item naming the URL; a message that vanished between the search and the
// fetch, or that a location names and the folder lacks, gives a problem item naming its UID; a
// connection lost in the middle gives the messages before the batch it broke, then a problem
// (ReadStopped) naming the UIDs not read. A further connection that cannot be opened is done
// without.
class ImapSequence : public MessageSequence {
public:
    // What the sequence asks of the run it belongs to; lives longer than the sequence.
    class Access {
    public:
        virtual ~Access() = default;
        // The password of the account; nothing when there is none to be had.
        virtual std::optional<QString> password(const ImapUrl &url) = 0;
        // The folder's problem when password() gave nothing: names the account and tells where
        // a password can be given.
        virtual QString noPassword(const ImapUrl &url) const = 0;
        // Whether an unverified certificate of the server with `fingerprint` is trusted.
        virtual bool trusts(const ImapUrl &url, const QString &fingerprint) = 0;
        // Offers a certificate that is not trusted (`refusal` says why, naming the host and the
        // fingerprint) to the user; true when it is to be trusted from now on.
        virtual bool offerTrust(const ImapUrl &url, const QString &refusal,
                                const QString &fingerprint) = 0;
        // The first UID to read of the folder at `entry` (the run's path of it), given its
        // UIDVALIDITY now: 1 for every message.
        virtual quint32 firstUid(const QString &entry, const ImapUrl &url, quint32 uidValidity) = 0;
        // Only messages of the folder at `entry` dated this day or later; invalid for all.
        virtual QDate since(const QString &entry) const = 0;
        virtual const MessageTranslator &translator() const = 0;
    };

    // Messages fetched per request.
    static constexpr qsizetype kBatch = 100;
    // Connections that fetch at the same time.
    static constexpr int kConnections = 2;
    // Batches fetched or being fetched and not yet taken, at most: one more than the connections,
    // so that a connection done first goes on with the next batch instead of waiting for the
    // other one's (about a tenth of each connection's time).
    static constexpr qsizetype kAhead = kConnections + 1;

    // The folder at `path`, an "imap://" or "imaps://" URL.
    ImapSequence(const QString &path, Access &access);
    ~ImapSequence() override;

    std::optional<SourceMessage> next() override;
    // Before the first next() and while the next batch is still coming: false.
    bool nextIsReady() const override;
    double progress() const override;

private:
    struct Batch {
        QList<quint32> uids;
        QList<ImapSession::Fetched> messages;
        QString error;
    };
    struct InFlight {
        std::future<Batch> batch;
        ImapSession *session;
        bool released = false; // its session was given the next batch already
    };

    // Connects and lists the UIDs; a problem item when the folder cannot be read.
    std::optional<SourceMessage> start();
    QString open(const ImapUrl &url);
    // Further connections to the folder, each made on a thread of its own; one that fails is
    // done without.
    void openHelpers(const QString &password, quint32 uidValidity);
    // Takes the helper connections that are made into service (with `wait`, waits for the next
    // one first).
    void adoptHelpers(bool wait);
    // Starts fetching the next batches on the sessions that are free, kAhead at most.
    void fetchNextBatches();
    // Frees the sessions whose batch is in (though not taken yet).
    void releaseFinished();
    // Takes the oldest batch into m_ready; a problem item when its fetch failed.
    std::optional<SourceMessage> takeBatch();
    SourceMessage message(quint32 uid, QByteArray bytes) const;
    SourceMessage vanished(quint32 uid) const;
    SourceMessage problem(MailboxProblem::Kind kind, const QString &reason) const;

    QString m_path;
    Access &m_access;
    std::optional<ImapUrl> m_url;
    std::vector<std::unique_ptr<ImapSession>> m_sessions;
    std::vector<ImapSession *> m_free; // sessions not fetching
    QList<quint32> m_uids;
    qsizetype m_fetched = 0; // of m_uids
    qsizetype m_given = 0;   // items of messages given
    std::deque<SourceMessage> m_ready;
    // Declared after the sessions, so that they are waited for before the sessions go: the
    // batches being fetched, oldest first (each on its own session), and the helper connections
    // being made.
    std::deque<InFlight> m_fetching;
    std::deque<std::future<std::unique_ptr<ImapSession>>> m_helpers;
    // Batches finished so far, counted by the fetching threads to wake takeBatch().
    std::mutex m_finishing;
    std::condition_variable m_oneFinished;
    qsizetype m_finished = 0;
    // The threads that fetch, one for each connection (made once: a thread for each batch cost
    // its making and its allocator's caches every time). Declared last, so that it stops first.
    WorkerPool m_fetchers{kConnections};
    bool m_started = false;
    bool m_done = false;
};
