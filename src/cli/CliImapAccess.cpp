#include "CliImapAccess.h"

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

CliImapAccess::CliImapAccess(Prompter &prompter, const MessageTranslator &translator,
                             const Options &options)
    : m_prompter(prompter), m_options(options), m_trusted(TrustedCertificates::defaultPath()),
      m_states(FolderStates::defaultPath()),
      m_sources(std::make_unique<ImapSources>(
          ImapSources::Services{m_passwords, m_trusted, m_states, prompter, translator},
          ImapSources::Options{options.newOnly, options.since}))
{
}

bool CliImapAccess::prepare()
{
    if (m_options.urls.isEmpty())
        return true;
    for (const QString &error : {m_trusted.load(), m_states.load()}) {
        if (!error.isEmpty()) {
            m_prompter.showError(error);
            return false;
        }
    }
    if (m_options.trustFingerprints.isEmpty())
        return true;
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

bool CliImapAccess::saveStates()
{
    if (!m_sources->recordStates(m_states))
        return true;
    if (const QString error = m_states.save(); !error.isEmpty()) {
        m_prompter.showError(error);
        return false;
    }
    return true;
}
