#include "ImapSequence.h"

#include "common/MessageTranslator.h"

ImapSequence::ImapSequence(const QString &path, Access &access) : m_path(path), m_access(access) {}

ImapSequence::~ImapSequence()
{
    if (m_fetching.valid())
        m_fetching.wait();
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
        fetchNextBatch();
    }
    if (m_ready.empty()) {
        if (!m_fetching.valid()) {
            m_done = true;
            m_session.reset(); // logs out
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
        return problem(MailboxProblem::Kind::Unreadable,
                       m_access.translator().translate(QStringLiteral("This is no IMAP folder "
                                                                      "URL:")) +
                           QLatin1Char(' ') + cause);
    }
    if (QString error = open(*m_url); !error.isEmpty()) {
        m_session.reset();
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
    m_session = std::make_unique<ImapSession>(url, translator);
    QString error = m_session->connect(
        [this, &url](const QString &fingerprint) { return m_access.trusts(url, fingerprint); });
    if (error.isEmpty())
        error = m_session->login(*password);
    quint32 uidValidity = 0;
    if (error.isEmpty())
        error = m_session->examine(uidValidity);
    if (error.isEmpty()) {
        error = m_session->search(m_access.firstUid(m_path, url, uidValidity),
                                  m_access.since(m_path), m_uids);
    }
    return error;
}

void ImapSequence::fetchNextBatch()
{
    if (m_fetched >= m_uids.size())
        return;
    Batch batch{m_uids.mid(m_fetched, kBatch), {}, {}};
    m_fetched += batch.uids.size();
    m_fetching = std::async(std::launch::async, [session = m_session.get(), batch]() mutable {
        batch.error = session->fetch(batch.uids, batch.messages);
        return batch;
    });
}

std::optional<SourceMessage> ImapSequence::takeBatch()
{
    Batch batch = m_fetching.get();
    if (!batch.error.isEmpty()) {
        m_session.reset();
        return problem(MailboxProblem::Kind::ReadStopped, batch.error);
    }
    fetchNextBatch();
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
