#pragma once

#include "FolderStates.h"
#include "ImapSequence.h"
#include "mail/mailbox/MessageSources.h"

#include <functional>
#include <QDate>
#include <QHash>
#include <QString>

class ImapPasswords;
class Prompter;
class TrustedCertificates;

// The sources of a parsing run whose entries may be IMAP folders: local entries as
// LocalMessageSources reads them, IMAP URLs through ImapSequence. It asks each account's password
// once per run, lets through the certificates the user trusts, and with `newOnly` starts each
// folder after the last UID of its remembered state. A folder whose UIDVALIDITY changed since is
// read whole, and a message says so.
// What the run committed is noted per folder: the highest UID up to which every message was
// parsed (or had vanished). recordStates() puts that into the folder states; the caller saves
// them once the run's output is written, so a run never exported loses no message.
class ImapSources : public MessageSources, private ImapSequence::Access {
public:
    struct Options {
        bool newOnly = false;
        QDate since; // invalid: no date limit
    };
    struct Services {
        ImapPasswords &passwords;
        const TrustedCertificates &trusted;
        const FolderStates &states;
        Prompter &prompter;
        const MessageTranslator &translator;
    };

    // The services outlive the sources. `options` hold for every folder but those given options
    // of their own.
    ImapSources(Services services, Options options);
    // Options for the folder at `entry` alone (the window's "Add Mailbox ..." sets them).
    void setEntryOptions(const QString &entry, Options options) { m_entryOptions[entry] = options; }
    // Who is asked about a certificate that nobody trusts (see ImapSession::TrustOffer): the
    // window asks the user; without it the certificate is refused.
    using TrustOffer =
        std::function<bool(const ImapUrl &url, const QString &refusal, const QString &fingerprint)>;
    void setTrustOffer(TrustOffer offer) { m_trustOffer = std::move(offer); }

    std::unique_ptr<MessageSequence> open(const QString &path, const QString &caption) override;
    void committed(const SourceMessage &message) override;

    // The states the run reached, merged into `states`: per folder read, its UIDVALIDITY and the
    // last UID committed (never less than the state already held for the same UIDVALIDITY).
    // Returns whether any state changed.
    bool recordStates(FolderStates &states) const;

    // The key of a folder's state: its account and its folder.
    static QString stateKey(const ImapUrl &url);

private:
    struct Reached {
        QString key;
        quint32 uidValidity = 0;
        quint32 lastUid = 0;
    };

    std::optional<QString> password(const ImapUrl &url) override;
    bool trusts(const ImapUrl &url, const QString &fingerprint) override;
    bool offerTrust(const ImapUrl &url, const QString &refusal,
                    const QString &fingerprint) override;
    quint32 firstUid(const QString &entry, const ImapUrl &url, quint32 uidValidity) override;
    QDate since(const QString &entry) const override { return optionsOf(entry).since; }
    const Options &optionsOf(const QString &entry) const;
    const MessageTranslator &translator() const override { return m_services.translator; }

    Services m_services;
    Options m_options;
    QHash<QString, Options> m_entryOptions;
    TrustOffer m_trustOffer;
    QHash<QString, QString> m_passwords; // account -> password, for this run only
    QHash<QString, Reached> m_reached;   // entry path -> what its folder's run reached
};
