/*
 * Turns the byte ranges that MboxScanner finds into numbered messages. The first next() calls
 * begin(), which either yields the one problem that ends the sequence or leaves the scanner just
 * after the first separator line. From then on each call asks the scanner for one more range,
 * until it gives none.
 */
#include "MboxSequence.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

MboxSequence::MboxSequence(const QString &path, const QString &caption)
    : m_path(path), m_name(mailboxName(path, caption)), m_file(path)
{
}

// "/mail/Orders.mbox/mbox" gives "Orders.mbox", while "/mail/old/mbox" and "/mail/a.mbox" give the
// caption. The file name must match in case; the folder's ending need not.
QString MboxSequence::mailboxName(const QString &path, const QString &caption)
{
    if (QFileInfo(path).fileName() != QLatin1String("mbox"))
        return caption;
    const QString folder = QFileInfo(path).absoluteDir().dirName();
    return folder.endsWith(QLatin1String(".mbox"), Qt::CaseInsensitive) ? folder : caption;
}

double MboxSequence::progress() const
{
    if (m_done)
        return 1.0;
    if (!m_scanner || m_size <= 0)
        return 0.0;
    // m_size is taken once at opening, so the cap keeps the result at 1 if the file grows while it
    // is read.
    return std::min(1.0, double(m_scanner->position()) / double(m_size));
}

SourceMessage MboxSequence::problem(MailboxProblem::Kind kind, const QString &reason) const
{
    // Only a stopped read has a place in the mailbox: the last message given, so a failure after
    // three messages carries 3. The other kinds concern the whole file and carry 0.
    const qsizetype number = kind == MailboxProblem::Kind::ReadStopped ? m_number : 0;
    return SourceMessage::problemOnly(EntryKind::Mbox, {kind, m_path, number, reason});
}

std::optional<SourceMessage> MboxSequence::begin()
{
    // Unbuffered: the scanner reads in large chunks of its own.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return problem(MailboxProblem::Kind::Unreadable, m_file.errorString());
    m_size = m_file.size();
    // The scanner keeps a reference to m_file, which is declared before it and so outlives it.
    m_scanner.emplace(m_file);
    switch (m_scanner->start()) {
    case MboxScanner::Start::Messages:
        return std::nullopt;
    case MboxScanner::Start::Empty:
        return problem(MailboxProblem::Kind::Empty);
    case MboxScanner::Start::NotAnMbox:
        return problem(MailboxProblem::Kind::NotAMailbox);
    case MboxScanner::Start::Failed:
        break;
    }
    return problem(MailboxProblem::Kind::Unreadable, m_scanner->error());
}

std::optional<SourceMessage> MboxSequence::next()
{
    if (m_done)
        return std::nullopt;
    if (!m_started) {
        m_started = true;
        if (std::optional<SourceMessage> failure = begin()) {
            // Must be set here: after a failed open there is no scanner, and a further call would
            // use the empty optional.
            m_done = true;
            return failure;
        }
    }
    const std::optional<MboxScanner::Message> found = m_scanner->next();
    if (!found) {
        m_done = true;
        m_file.close();
        // The scanner ends in the same way at the end of the file and on a failed read; only its
        // error text tells them apart.
        if (m_scanner->error().isEmpty())
            return std::nullopt;
        return problem(MailboxProblem::Kind::ReadStopped, m_scanner->error());
    }
    ++m_number;
    SourceMessage message;
    message.kind = EntryKind::Mbox;
    message.caption = m_name + QLatin1Char('#') + QString::number(m_number);
    message.path = m_path;
    message.offset = found->offset;
    message.length = found->length;
    message.mailbox = m_path;
    message.number = m_number;
    if (found->cutShort)
        message.problem = MailboxProblem{MailboxProblem::Kind::CutShort, m_path, m_number, {}};
    return message;
}
