#include "ImapSequence.h"

#include "common/MessageTranslator.h"

#include <chrono>

ImapSequence::ImapSequence(const QString &path, Access &access) : m_path(path), m_access(access) {}

ImapSequence::~ImapSequence()
{
    for (InFlight &fetching : m_fetching)
        fetching.batch.wait();
    if (m_helper.valid())
        m_helper.wait();
}

double ImapSequence::progress() const
{
    return m_uids.isEmpty() ? 0.0 : double(m_given) / double(m_uids.size());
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
            {MailboxProblem::Kind::Unreadable, ImapUrl::withoutPassword(m_path), 0,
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
    if (!password) {
        return translator.translate(QStringLiteral("No password is known for %1."))
            .arg(url.account());
    }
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
    if (error.isEmpty()) {
        error = session->search(m_access.firstUid(m_path, url, uidValidity), m_access.since(m_path),
                                m_uids);
    }
    m_free.push_back(session.get());
    m_sessions.push_back(std::move(session));
    if (error.isEmpty() && m_uids.size() > kBatch && kConnections > 1)
        openHelper(*password, uidValidity);
    return error;
}

void ImapSequence::openHelper(const QString &password, quint32 uidValidity)
{
    // The helper is shown nothing: it accepts the certificate the first connection was allowed
    // (by the system's trust or by the user), and nothing else.
    const QString allowed = m_sessions.front()->fingerprint();
    m_helper = std::async(std::launch::async, [url = *m_url, &translator = m_access.translator(),
                                               password, uidValidity, allowed] {
        auto helper = std::make_unique<ImapSession>(url, translator);
        quint32 seen = 0;
        QString error = helper->connect(
            [allowed](const QString &fingerprint) { return fingerprint == allowed; });
        if (error.isEmpty())
            error = helper->login(password);
        if (error.isEmpty())
            error = helper->examine(seen);
        if (!error.isEmpty() || seen != uidValidity)
            helper.reset();
        return helper;
    });
}

void ImapSequence::adoptHelper(bool wait)
{
    if (!m_helper.valid())
        return;
    if (!wait && m_helper.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    if (std::unique_ptr<ImapSession> helper = m_helper.get()) {
        m_free.push_back(helper.get());
        m_sessions.push_back(std::move(helper));
    }
}

void ImapSequence::fetchNextBatches()
{
    // The helper is awaited only while there is no other fetch to wait for.
    adoptHelper(m_fetching.empty() && m_free.empty());
    while (!m_free.empty() && m_fetched < m_uids.size()) {
        ImapSession *session = m_free.back();
        m_free.pop_back();
        Batch batch{m_uids.mid(m_fetched, kBatch), {}, {}};
        m_fetched += batch.uids.size();
        m_fetching.push_back({std::async(std::launch::async,
                                         [session, batch]() mutable {
                                             batch.error =
                                                 session->fetch(batch.uids, batch.messages);
                                             return batch;
                                         }),
                              session});
    }
}

std::optional<SourceMessage> ImapSequence::takeBatch()
{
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
    m_free.push_back(oldest.session);
    fetchNextBatches();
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
    item.mailbox = m_path;
    item.number = uid;
    item.bytes = std::move(bytes);
    return item;
}

SourceMessage ImapSequence::vanished(quint32 uid) const
{
    SourceMessage item = message(uid, {});
    item.readable = false;
    item.problem =
        MailboxProblem{MailboxProblem::Kind::Unreadable, item.location(), 0,
                       m_access.translator().translate(QStringLiteral(
                           "The message was deleted from the folder before it could be read."))};
    return item;
}

SourceMessage ImapSequence::problem(MailboxProblem::Kind kind, const QString &reason) const
{
    return SourceMessage::problemOnly(EntryKind::ImapFolder, {kind, m_path, 0, reason});
}
