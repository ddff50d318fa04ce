/*
 * Opens the entries of a run and keeps, for each IMAP entry, how far it got. open() passes this
 * object to the ImapSequence as its Access, the way to the password, trust, options and first UID.
 * firstUid() has to run before committed() for an entry: it makes the record that committed()
 * raises and recordStates() merges.
 */
#include "ImapSources.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "ImapPasswords.h"
#include "input/EntryRecognition.h"
#include "TrustedCertificates.h"

ImapSources::ImapSources(Services services, Options options)
    : m_services(services), m_options(options)
{
}

const ImapSources::Options &ImapSources::optionsOf(const QString &entry) const
{
    // An entry's own options replace the run's as a whole: with newOnly set but no date, the run's
    // date limit does not apply either.
    const auto it = m_entryOptions.constFind(entry);
    return it == m_entryOptions.constEnd() ? m_options : *it;
}

QString ImapSources::stateKey(const ImapUrl &url)
{
    return url.account() + QLatin1Char('/') + url.folder;
}

std::unique_ptr<MessageSequence> ImapSources::open(const QString &path, const QString &caption)
{
    if (EntryRecognition::isImapUrl(path))
        return std::make_unique<ImapSequence>(path, static_cast<ImapSequence::Access &>(*this));
    return MessageSequence::open(path, caption);
}

void ImapSources::committed(const SourceMessage &message)
{
    if (message.kind != EntryKind::ImapFolder || message.number <= 0)
        return;
    // Items come in UID order, and a read that fails stops its folder: every UID up to this one
    // was parsed or had vanished.
    const auto it = m_reached.find(message.mailbox);
    if (it != m_reached.end())
        it->lastUid = std::max(it->lastUid, static_cast<quint32>(message.number));
}

bool ImapSources::recordStates(FolderStates &states) const
{
    FolderStates reached{QString()};
    for (const Reached &folder : m_reached) {
        // Zero means that nothing was committed from the folder, so it contributes no state.
        if (folder.lastUid > 0)
            reached.setState(folder.key, {folder.uidValidity, folder.lastUid});
    }
    return states.merge(reached);
}

std::optional<QString> ImapSources::password(const ImapUrl &url)
{
    const QString account = url.account();
    if (const auto it = m_passwords.constFind(account); it != m_passwords.constEnd())
        return *it;
    std::optional<QString> found = m_services.passwords.password(url);
    // Only a password that was found is kept; after none, the next call asks the service again.
    if (found)
        m_passwords.insert(account, *found);
    return found;
}

bool ImapSources::trusts(const ImapUrl &url, const QString &fingerprint)
{
    return m_services.trusted.trusts(url.host, fingerprint);
}

bool ImapSources::offerTrust(const ImapUrl &url, const QString &refusal, const QString &fingerprint)
{
    return m_trustOffer && m_trustOffer(url, refusal, fingerprint);
}

quint32 ImapSources::firstUid(const QString &entry, const ImapUrl &url, quint32 uidValidity)
{
    const QString key = stateKey(url);
    // Noted with or without newOnly, so that a full read yields a state too; an earlier record of
    // this entry starts over at 0.
    m_reached.insert(entry, {key, uidValidity, 0});
    const std::optional<FolderStates::State> held = m_services.states.state(key);
    if (!optionsOf(entry).newOnly || !held)
        return 1;
    // UIDs compare only under the same UIDVALIDITY: with 40 held as the last, reading starts at
    // 41.
    if (held->uidValidity == uidValidity)
        return held->lastUid + 1;
    m_services.prompter.showMessage(
        m_services.translator
            .translate(QStringLiteral("The folder \"%1\" was renewed on the server (its "
                                      "UIDVALIDITY changed): all its messages are read again."))
            .arg(url.toString()));
    return 1;
}
