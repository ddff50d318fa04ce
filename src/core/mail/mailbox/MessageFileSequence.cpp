/*
 * Gives the file itself as a single message, leaving the kind, mailbox and number at their
 * message-file defaults.
 */
#include "MessageFileSequence.h"

MessageFileSequence::MessageFileSequence(const QString &path, const QString &caption)
    : m_path(path), m_caption(caption)
{
}

std::optional<SourceMessage> MessageFileSequence::next()
{
    if (m_given)
        return std::nullopt;
    m_given = true;
    SourceMessage message;
    message.caption = m_caption;
    message.path = m_path;
    return message;
}
