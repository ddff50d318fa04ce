#pragma once

#include "CliPasswords.h"
#include "mail/imap/FolderStates.h"
#include "mail/imap/ImapSources.h"
#include "mail/imap/TrustedCertificates.h"

#include <memory>
#include <QStringList>

class Prompter;
class MessageTranslator;

// What quorvix-cli needs to read IMAP folders: passwords (CliPasswords), the trusted
// certificates and the folder states of the application-data folder, and the run's sources.
class CliImapAccess {
public:
    struct Options {
        bool newOnly = false;
        QDate since;
        // Fingerprints to trust from now on for the hosts of `urls`, remembered.
        QStringList trustFingerprints;
        QStringList urls; // the IMAP URLs among the paths
    };

    // The IMAP folder URLs among `paths`, in order.
    static QStringList urlsAmong(const QStringList &paths);

    // `prompter` and `translator` outlive it.
    CliImapAccess(Prompter &prompter, const MessageTranslator &translator, const Options &options);

    // Reads the stores and remembers the fingerprints to trust; false after an error, which was
    // shown.
    bool prepare();
    MessageSources &sources() { return *m_sources; }
    // Saves the states the run reached, once its output is written; false after an error, which
    // was shown.
    bool saveStates();

private:
    Prompter &m_prompter;
    Options m_options;
    CliPasswords m_passwords;
    TrustedCertificates m_trusted;
    FolderStates m_states;
    std::unique_ptr<ImapSources> m_sources;
};
