/*
 * Combines what the user entered this session with two stores on disk, the trusted certificates
 * and the folder states, and lends both to parsing runs and to the mailbox dialog. A run goes
 * through sources(), runFinished() and exportSucceeded() in that order; the states wait in
 * m_reached between the last two. Passwords are looked up in memory first and then in the keyring.
 * Both ways of connecting put an untrusted certificate to the user through offerTrust().
 */
#include "ImapAccounts.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "KeyringPassword.h"
#include "mail/imap/ImapSession.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// How long a run waits for the keyring's answer.
constexpr int kKeyringTimeoutMs = 5000;
} // namespace

ImapAccounts::ImapAccounts(const MessageTranslator &translator, QObject *parent)
    : QObject(parent), m_translator(translator), m_keyring(new KeyringPassword(this)),
      m_trusted(TrustedCertificates::defaultPath()), m_states(FolderStates::defaultPath())
{
}

ImapAccounts::~ImapAccounts() = default;

void ImapAccounts::addFolder(const ImapUrl &url, const QString &password,
                             ImapSources::Options options)
{
    // Passwords are kept by account, so folders of one account share the latest one typed; options
    // are kept by the full URL, so each folder has its own.
    m_passwords.insert(url.account(), password);
    m_options.insert(url.toString(), options);
    m_keyring->store(url.account(), password);
}

std::optional<QString> ImapAccounts::password(const ImapUrl &url)
{
    const QString account = url.account();
    if (const auto it = m_passwords.constFind(account); it != m_passwords.constEnd())
        return *it;
    std::optional<QString> found;
    // The nested loop makes the asynchronous read look like a plain call. The window goes on
    // handling events meanwhile, so other slots can run before this returns.
    QEventLoop loop;
    m_keyring->read(account, [&found, &loop](const QString &password) {
        found = password;
        loop.quit();
    });
    // The read calls back only when there is a password, so an account without one takes the full
    // 5000 ms.
    QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
    // An answer may come during read() itself. A quit() before exec() is not remembered, so
    // entering the loop then would wait for the timer.
    if (!found)
        loop.exec();
    if (found)
        m_passwords.insert(account, *found);
    return found;
}

QString ImapAccounts::loadStores()
{
    // Read anew each time: the command line may have changed them since.
    const QString trusted = m_trusted.load();
    // Both stores are loaded even when the first fails; if both fail, only the certificates' error
    // is returned.
    const QString states = m_states.load();
    return trusted.isEmpty() ? states : trusted;
}

std::unique_ptr<ImapSources> ImapAccounts::sources(Prompter &prompter)
{
    // A store error is shown but does not stop the run.
    if (const QString error = loadStores(); !error.isEmpty())
        prompter.showError(error);
    auto sources = std::make_unique<ImapSources>(
        ImapSources::Services{*this, m_trusted, m_states, prompter, m_translator},
        ImapSources::Options{});
    for (auto it = m_options.constBegin(); it != m_options.constEnd(); ++it)
        sources->setEntryOptions(it.key(), it.value());
    // The callback keeps this object and the prompter by reference, so both must outlive the
    // returned sources.
    sources->setTrustOffer(
        [this, &prompter](const ImapUrl &url, const QString &refusal, const QString &fingerprint) {
            return offerTrust(url, refusal, fingerprint, prompter);
        });
    return sources;
}

void ImapAccounts::runFinished(const ImapSources &sources)
{
    // States left by an earlier run are replaced here. When recordStates() returns false nothing
    // stays pending, and the next export saves no states.
    m_reached = FolderStates(QString());
    if (!sources.recordStates(*m_reached))
        m_reached.reset();
}

QString ImapAccounts::exportSucceeded()
{
    if (!m_reached)
        return {};
    // Taking the states out empties m_reached, so a second export of the same run returns at the
    // check above.
    const FolderStates reached = *std::exchange(m_reached, std::nullopt);
    return m_states.update([&reached](FolderStates &current) { return current.merge(reached); });
}

bool ImapAccounts::offerTrust(const ImapUrl &url, const QString &refusal,
                              const QString &fingerprint, Prompter &prompter)
{
    if (!prompter.askYesNo(m_translator.translate(QStringLiteral("Server certificate")),
                           refusal + QStringLiteral("\r\n\r\n") +
                               m_translator.translate(QStringLiteral(
                                   "Trust this certificate for this server from now on?")),
                           Prompter::Tone::Warning))
        return false;
    // Trust is recorded by host alone, so it holds for every port and user of that server.
    m_trusted.trust(url.host, fingerprint);
    if (const QString error = m_trusted.save(); !error.isEmpty())
        prompter.showError(error); // trusted for this session all the same
    return true;
}

QString ImapAccounts::listFolders(const ImapUrl &url, const QString &password, Prompter &prompter,
                                  QStringList &folders)
{
    loadStores();
    ImapSession session(url, m_translator);
    // Connecting, logging in and listing run in this order, each only if the one before gave no
    // error; the first error is returned.
    QString error = session.connect(
        [&](const QString &fingerprint) { return m_trusted.trusts(url.host, fingerprint); },
        [&](const QString &refusal, const QString &fingerprint) {
            return offerTrust(url, refusal, fingerprint, prompter);
        });
    if (error.isEmpty())
        error = session.login(password);
    if (error.isEmpty())
        error = session.listFolders(folders);
    return error;
}
