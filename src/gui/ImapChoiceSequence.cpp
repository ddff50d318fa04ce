/*
 * Moves the given password and certificates into the object, then starts the sequence with the
 * object itself as its access.
 */
#include "ImapChoiceSequence.h"

ImapChoiceSequence::ImapChoiceSequence(const QString &url, std::optional<QString> password,
                                       TrustedCertificates trusted,
                                       const MessageTranslator &translator)
    : m_password(std::move(password)), m_trusted(std::move(trusted)), m_translator(translator),
      m_sequence(url, *this)
{
}
