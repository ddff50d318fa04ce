#pragma once

#include "mail/imap/ImapSequence.h"
#include "mail/imap/TrustedCertificates.h"

#include <optional>
#include <QString>

class MessageTranslator;

// The messages of a folder on an IMAP server as the workbench lists them to choose from: every
// message from the first UID, without a date limit, with the password and the trusted
// certificates taken on the window's thread before the sequence is read on a worker thread (so
// the reading never reaches back into the window). Nothing about the folder's state is kept.
class ImapChoiceSequence : public MessageSequence, private ImapSequence::Access {
public:
    // `translator` outlives the sequence.
    ImapChoiceSequence(const QString &url, std::optional<QString> password,
                       TrustedCertificates trusted, const MessageTranslator &translator);

    std::optional<SourceMessage> next() override { return m_sequence.next(); }
    double progress() const override { return m_sequence.progress(); }

private:
    std::optional<QString> password(const ImapUrl &) override { return m_password; }
    bool trusts(const ImapUrl &url, const QString &fingerprint) override
    {
        return m_trusted.trusts(url.host, fingerprint);
    }
    // The list is read on a worker thread, which asks the user nothing: a certificate nobody
    // trusts gives the folder's problem item, which names it; a parsing run or "Add Mailbox ..."
    // offers it for trust.
    bool offerTrust(const ImapUrl &, const QString &, const QString &) override { return false; }
    quint32 firstUid(const QString &, const ImapUrl &, quint32) override { return 1; }
    QDate since(const QString &) const override { return {}; }
    const MessageTranslator &translator() const override { return m_translator; }

    std::optional<QString> m_password;
    TrustedCertificates m_trusted;
    const MessageTranslator &m_translator;
    // Last: it reads the members above.
    ImapSequence m_sequence;
};
