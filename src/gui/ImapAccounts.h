#pragma once

#include "mail/imap/FolderStates.h"
#include "mail/imap/ImapPasswords.h"
#include "mail/imap/ImapSources.h"
#include "mail/imap/TrustedCertificates.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QObject>
#include <QStringList>

class KeyringPassword;
class MessageTranslator;
class Prompter;

// The window's IMAP folders: the passwords typed this session (and those of the keyring), the
// options each folder was added with, the trusted certificates and the folder states of the
// application-data folder. A parsing run reads its folders through sources() and hands them back
// to runFinished(); what the run reached is saved by exportSucceeded(), once the grid's export
// succeeded, and never before.
class ImapAccounts : public QObject, public ImapPasswords {
    Q_OBJECT

public:
    ImapAccounts(const MessageTranslator &translator, QObject *parent = nullptr);
    ~ImapAccounts() override;

    // A folder added through "Add Mailbox ...": its password is kept for this session and in
    // the keyring, its options for the runs that read it.
    void addFolder(const ImapUrl &url, const QString &password, ImapSources::Options options);

    // The password typed this session, else the keyring's (waiting a few seconds at most).
    std::optional<QString> password(const ImapUrl &url) override;

    // The sources of a parsing run; an error of the stores is shown through `prompter`, which
    // also asks whether a certificate that nobody trusts is to be trusted.
    std::unique_ptr<ImapSources> sources(Prompter &prompter);
    // What the run reached becomes the states the next export saves.
    void runFinished(const ImapSources &sources);
    // Saves the states of the last run; an error names the file and the cause.
    QString exportSucceeded();

    const MessageTranslator &translator() const { return m_translator; }

    // The folders of the account of `url`, for the dialog. An untrusted certificate is offered
    // for trust through `prompter` (and remembered when accepted).
    QString listFolders(const ImapUrl &url, const QString &password, Prompter &prompter,
                        QStringList &folders);

private:
    QString loadStores();
    // Asks whether the certificate refused with `refusal` is to be trusted for `url`'s host;
    // remembers it when it is.
    bool offerTrust(const ImapUrl &url, const QString &refusal, const QString &fingerprint,
                    Prompter &prompter);

    const MessageTranslator &m_translator;
    KeyringPassword *m_keyring;
    TrustedCertificates m_trusted;
    FolderStates m_states;
    std::optional<FolderStates> m_reached;          // what the last run reached, not saved yet
    QHash<QString, QString> m_passwords;            // account -> password
    QHash<QString, ImapSources::Options> m_options; // folder URL -> its options
};
