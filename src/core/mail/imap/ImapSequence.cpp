/*
 * Turns a folder URL into items handed out one at a time in ascending UID order. The first next()
 * opens a session, gets the UID list and starts fetching; after that, items come from m_ready,
 * which takeBatch() refills from the front of m_fetching. A session is taken out of m_free for one
 * batch at a time, so no two tasks share a connection. Fetches and helper connections run on other
 * threads but leave the queues to the caller's thread: they report through their futures and
 * through m_finished, guarded by m_finishing.
 */
#include "ImapSequence.h"

#include "common/MessageTranslator.h"
#include "input/UrlPassword.h"

#include <algorithm>
#include <chrono>

ImapSequence::ImapSequence(const QString &path, Access &access) : m_path(path), m_access(access) {}

ImapSequence::~ImapSequence()
{
    // A running fetch holds a plain pointer to its session, and a helper refers to the translator
    // of m_access, so both must end before those go.
    for (InFlight &fetching : m_fetching)
        fetching.batch.wait();
    for (std::future<std::unique_ptr<ImapSession>> &helper : m_helpers)
        helper.wait();
}

double ImapSequence::progress() const
{
    // Items given out of UIDs listed, vanished messages included: 100 of 250 gives 0.4. Without a
    // list it stays 0.
    return m_uids.isEmpty() ? 0.0 : double(m_given) / double(m_uids.size());
}

bool ImapSequence::nextIsReady() const
{
    if (m_done || !m_ready.empty())
        return true;
    if (!m_started)
        return false;
    // With nothing ready and nothing in flight, next() only has to end the run, which takes no
    // waiting. Otherwise the oldest batch decides, as a later one cannot be given before it.
    return m_fetching.empty() ||
           m_fetching.front().batch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<SourceMessage> ImapSequence::next()
{
    if (m_done)
        return std::nullopt;
    if (!m_started) {
        m_started = true;
        if (std::optional<SourceMessage> failed = start()) {
            m_done = true;
            return failed;
        }
        fetchNextBatches();
    }
    if (m_ready.empty()) {
        if (m_fetching.empty()) {
            m_done = true;
            m_sessions.clear(); // logs out
            return std::nullopt;
        }
        if (std::optional<SourceMessage> failed = takeBatch()) {
            m_done = true;
            return failed;
        }
    }
    // m_ready cannot be empty here: a batch holds at least one UID, and takeBatch() queues one
    // item per UID, found or vanished.
    SourceMessage item = std::move(m_ready.front());
    m_ready.pop_front();
    ++m_given;
    return item;
}

std::optional<SourceMessage> ImapSequence::start()
{
    QString cause;
    m_url = ImapUrl::parse(m_path, &cause);
    if (!m_url) {
        // A password in the URL is not repeated in the message.
        return SourceMessage::problemOnly(
            EntryKind::ImapFolder,
            {MailboxProblem::Kind::Unreadable, UrlPassword::removed(m_path), 0,
             m_access.translator().translate(QStringLiteral("This is no IMAP folder URL:")) +
                 QLatin1Char(' ') + cause});
    }
    if (QString error = open(*m_url); !error.isEmpty()) {
        m_sessions.clear();
        return problem(MailboxProblem::Kind::Unreadable, error);
    }
    return std::nullopt;
}

QString ImapSequence::open(const ImapUrl &url)
{
    const MessageTranslator &translator = m_access.translator();
    const std::optional<QString> password = m_access.password(url);
    if (!password)
        return m_access.noPassword(url);
    auto session = std::make_unique<ImapSession>(url, translator);
    QString error = session->connect(
        [this, &url](const QString &fingerprint) { return m_access.trusts(url, fingerprint); },
        [this, &url](const QString &refusal, const QString &fingerprint) {
            return m_access.offerTrust(url, refusal, fingerprint);
        });
    if (error.isEmpty())
        error = session->login(*password);
    quint32 uidValidity = 0;
    if (error.isEmpty())
        error = session->examine(uidValidity);
    // A UID in the URL skips the search, so whether that message exists shows only at the fetch.
    if (error.isEmpty() && url.uid > 0)
        m_uids = {url.uid};
    else if (error.isEmpty())
        error = session->search(m_access.firstUid(m_path, url, uidValidity), m_access.since(m_path),
                                m_uids);
    // Kept even after an error; start() then clears it. Moving the unique_ptr leaves the session
    // at its address, so the pointer in m_free stays valid.
    m_free.push_back(session.get());
    m_sessions.push_back(std::move(session));
    if (error.isEmpty())
        openHelpers(*password, uidValidity);
    return error;
}

void ImapSequence::openHelpers(const QString &password, quint32 uidValidity)
{
    // Each helper is shown nothing: it accepts the certificate the first connection was allowed
    // (by the system's trust or by the user), and nothing else.
    const QString allowed = m_sessions.front()->fingerprint();
    // Rounded up: 250 UIDs make (250 + 99) / 100 = 3 batches and, with kConnections at 2, one
    // helper; 100 UIDs make one batch and no helper.
    const qsizetype batches = (m_uids.size() + kBatch - 1) / kBatch;
    for (qsizetype helper = 1; helper < std::min<qsizetype>(kConnections, batches); ++helper) {
        m_helpers.push_back(
            std::async(std::launch::async, [url = *m_url, &translator = m_access.translator(),
                                            password, uidValidity, allowed] {
                auto session = std::make_unique<ImapSession>(url, translator);
                quint32 seen = 0;
                QString error = session->connect(
                    [allowed](const QString &fingerprint) { return fingerprint == allowed; });
                if (error.isEmpty())
                    error = session->login(password);
                if (error.isEmpty())
                    error = session->examine(seen);
                // Under another UIDVALIDITY the listed UIDs may name other messages, so such a
                // connection is dropped like a failed one; adoptHelpers() skips the null pointer.
                if (!error.isEmpty() || seen != uidValidity)
                    session.reset();
                return session;
            }));
    }
}

void ImapSequence::adoptHelpers(bool wait)
{
    while (!m_helpers.empty()) {
        std::future<std::unique_ptr<ImapSession>> &helper = m_helpers.front();
        if (!wait && helper.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        wait = false;
        if (std::unique_ptr<ImapSession> session = helper.get()) {
            m_free.push_back(session.get());
            m_sessions.push_back(std::move(session));
        }
        m_helpers.pop_front();
    }
}

void ImapSequence::fetchNextBatches()
{
    // A helper is awaited only while there is no other fetch to wait for.
    adoptHelpers(m_fetching.empty() && m_free.empty());
    while (!m_free.empty() && m_fetched < m_uids.size() && m_fetching.size() < kAhead) {
        ImapSession *session = m_free.back();
        m_free.pop_back();
        // mid() cuts the last batch short: 250 UIDs give 100, 100 and 50, and m_fetched ends at
        // 250, which stops the loop.
        Batch batch{m_uids.mid(m_fetched, kBatch), {}, {}};
        m_fetched += batch.uids.size();
        // A packaged_task cannot be copied; sharing it keeps the posted lambda copyable.
        auto fetch = std::make_shared<std::packaged_task<Batch()>>([session, batch]() mutable {
            batch.error = session->fetch(batch.uids, batch.messages);
            return batch;
        });
        m_fetching.push_back({fetch->get_future(), session});
        // The pool stops before the sequence's members go: the count outlives every task.
        m_fetchers.post([this, fetch](int) {
            (*fetch)();
            {
                // Counted after the task has run, so its future is ready by the time takeBatch()
                // sees the new count.
                const std::lock_guard lock(m_finishing);
                ++m_finished;
            }
            m_oneFinished.notify_one();
        });
    }
}

void ImapSequence::releaseFinished()
{
    for (InFlight &fetching : m_fetching) {
        if (!fetching.released &&
            fetching.batch.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // Marked so that the session goes back once; twice in m_free, it would serve two
            // fetches at the same time.
            fetching.released = true;
            m_free.push_back(fetching.session);
        }
    }
}

std::optional<SourceMessage> ImapSequence::takeBatch()
{
    // Until the oldest batch is in, a connection done with a later one goes on with the next.
    while (true) {
        // The count is read before the futures are checked: a batch that finishes in between makes
        // m_finished differ from `seen`, and the wait below returns at once instead of missing the
        // wake-up.
        qsizetype seen = 0;
        {
            const std::lock_guard lock(m_finishing);
            seen = m_finished;
        }
        releaseFinished();
        fetchNextBatches();
        if (m_fetching.front().batch.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            break;
        std::unique_lock lock(m_finishing);
        m_oneFinished.wait(lock, [this, seen] { return m_finished != seen; });
    }
    InFlight oldest = std::move(m_fetching.front());
    m_fetching.pop_front();
    Batch batch = oldest.batch.get();
    if (!batch.error.isEmpty()) {
        // The batches after it are not given: the run goes on from here next time.
        for (InFlight &fetching : m_fetching)
            fetching.batch.wait();
        m_fetching.clear();
        m_sessions.clear();
        return problem(MailboxProblem::Kind::ReadStopped, batch.error);
    }
    // The batch can come in just after releaseFinished() has looked, and then its session is still
    // to be freed.
    if (!oldest.released)
        m_free.push_back(oldest.session);
    fetchNextBatches();
    // Both lists ascend, so one pass pairs them. Asked for 5, 7, 9 and given 5, 9: 7 meets 9 and
    // is reported vanished, then 9 matches. Messages not asked for are skipped.
    qsizetype found = 0;
    for (const quint32 uid : std::as_const(batch.uids)) {
        while (found < batch.messages.size() && batch.messages.at(found).uid < uid)
            ++found;
        if (found < batch.messages.size() && batch.messages.at(found).uid == uid)
            m_ready.push_back(message(uid, std::move(batch.messages[found++].bytes)));
        else
            m_ready.push_back(vanished(uid));
    }
    return std::nullopt;
}

SourceMessage ImapSequence::message(quint32 uid, QByteArray bytes) const
{
    SourceMessage item;
    item.kind = EntryKind::ImapFolder;
    item.caption = m_url->folder + QStringLiteral(";UID=") + QString::number(uid);
    item.path = m_path;
    item.mailbox = ImapUrl::withoutUid(m_path);
    item.number = uid;
    item.bytes = std::move(bytes);
    return item;
}

SourceMessage ImapSequence::vanished(quint32 uid) const
{
    SourceMessage item = message(uid, {});
    item.readable = false;
    const MessageTranslator &translator = m_access.translator();
    // A UID from the URL was not looked up before the fetch; one from the search did exist when
    // the folder was listed.
    const QString reason =
        m_url->uid > 0
            ? translator
                  .translate(QStringLiteral("The folder \"%1\" holds no message with the UID %2."))
                  .arg(m_url->folder)
                  .arg(uid)
            : translator.translate(QStringLiteral(
                  "The message was deleted from the folder before it could be read."));
    item.problem = MailboxProblem{MailboxProblem::Kind::Unreadable, item.location(), 0, reason};
    return item;
}

SourceMessage ImapSequence::problem(MailboxProblem::Kind kind, const QString &reason) const
{
    return SourceMessage::problemOnly(EntryKind::ImapFolder, {kind, m_path, 0, reason});
}
