/*
 * Lists the Maildir once, at the first next(), and keeps that listing to the end. Folders that
 * could not be listed come first as problems, then one file per call; the two counters index the
 * kept listing, so a file delivered later is not given.
 */
#include "MaildirSequence.h"

MaildirSequence::MaildirSequence(const QString &path) : m_path(path) {}

double MaildirSequence::progress() const
{
    if (m_done)
        return 1.0;
    // Also keeps the division below from dividing by zero when no file was listed.
    if (!m_listing || m_listing->files.empty())
        return 0.0;
    return double(m_given) / double(m_listing->files.size());
}

SourceMessage MaildirSequence::problem(MailboxProblem::Kind kind, const QString &reason) const
{
    return SourceMessage::problemOnly(EntryKind::Maildir, {kind, m_path, 0, reason});
}

std::optional<SourceMessage> MaildirSequence::next()
{
    if (m_done)
        return std::nullopt;
    if (!m_listing)
        m_listing = MaildirFiles::inDeliveryOrder(m_path);
    if (m_problemsGiven < m_listing->unreadable.size())
        return problem(MailboxProblem::Kind::Unreadable,
                       m_listing->unreadable.at(m_problemsGiven++));
    const std::vector<MaildirFiles::File> &files = m_listing->files;
    if (qsizetype(files.size()) <= m_given) {
        m_done = true;
        // With an unreadable folder the mailbox is not called empty: the problems already given
        // account for it.
        if (files.empty() && m_listing->unreadable.isEmpty())
            return problem(MailboxProblem::Kind::Empty);
        return std::nullopt;
    }
    const MaildirFiles::File &file = files[size_t(m_given++)];
    SourceMessage message;
    message.kind = EntryKind::Maildir;
    message.caption = file.name;
    message.path = MaildirFiles::pathOf(m_path, file);
    message.mailbox = m_path;
    // m_given was raised when the file was taken above, so files[0] gets number 1.
    message.number = m_given;
    return message;
}
