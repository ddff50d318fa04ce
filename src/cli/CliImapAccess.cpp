/*
 * Ties the stores for certificates, folder states and passwords to the run's IMAP sources.
 * prepare() has to succeed before the sources are opened, and saveStates() belongs after the
 * output is written.
 */
#include "CliImapAccess.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "input/EntryRecognition.h"

#include <algorithm>

QStringList CliImapAccess::urlsAmong(const QStringList &paths)
{
    QStringList urls;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(urls),
                 [](const QString &path) { return EntryRecognition::isImapUrl(path); });
    return urls;
}

// The sources are given the password, certificate and state members to work with, so m_sources
// must stay declared after them: it is then built last and destroyed first.
CliImapAccess::CliImapAccess(Prompter &prompter, const MessageTranslator &translator,
                             const Options &options)
    : m_prompter(prompter), m_options(options), m_trusted(TrustedCertificates::defaultPath()),
      m_states(FolderStates::defaultPath()),
      m_sources(std::make_unique<ImapSources>(
          ImapSources::Services{m_passwords, m_trusted, m_states, prompter, translator},
          ImapSources::Options{options.newOnly, options.since}))
{
    // Nothing is asked on the command line: the refusal says how to trust the certificate.
    m_sources->setTrustOffer([&prompter, &translator](const ImapUrl &, const QString &,
                                                      const QString &fingerprint) {
        prompter.showMessage(
            translator
                .translate(QStringLiteral("To trust this certificate from now on, run again with "
                                          "--trust-certificate %1"))
                .arg(fingerprint));
        return false;
    });
}

bool CliImapAccess::prepare()
{
    if (m_options.urls.isEmpty())
        return true;
    // Both stores are loaded before the first error is looked at; if both fail, just the
    // certificates' error is shown.
    for (const QString &error : {m_trusted.load(), m_states.load()}) {
        if (!error.isEmpty()) {
            m_prompter.showError(error);
            return false;
        }
    }
    if (m_options.trustFingerprints.isEmpty())
        return true;
    // Each fingerprint is trusted for the host of each URL, so two URLs and one fingerprint make
    // two trust() calls. A URL that does not parse is passed over here.
    for (const QString &text : m_options.urls) {
        if (const std::optional<ImapUrl> url = ImapUrl::parse(text, nullptr)) {
            for (const QString &fingerprint : m_options.trustFingerprints)
                m_trusted.trust(url->host, fingerprint);
        }
    }
    if (const QString error = m_trusted.save(); !error.isEmpty()) {
        m_prompter.showError(error);
        return false;
    }
    return true;
}

// Records twice on purpose: first into a throwaway FolderStates with an empty path, just to learn
// whether there is anything to record, then inside update() into the states that get saved.
bool CliImapAccess::saveStates()
{
    // A run that read no IMAP folder leaves the file (and its folder) alone.
    if (FolderStates reached{QString()}; !m_sources->recordStates(reached))
        return true;
    if (const QString error = m_states.update(
            [this](FolderStates &current) { return m_sources->recordStates(current); });
        !error.isEmpty()) {
        m_prompter.showError(error);
        return false;
    }
    return true;
}
