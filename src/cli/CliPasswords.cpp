/*
 * Finds the password for an IMAP account by asking the desktop keyring, then an environment
 * variable, then the user at the terminal; the first that answers wins.
 */
#include "CliPasswords.h"

#include "common/MessageTranslator.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#include <QTimer>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the keyring may take to answer before the next place is asked.
constexpr int kKeyringTimeoutMs = 5000;

// Turns the terminal's echo off while it lives.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        // If the settings cannot be read, m_saved stays false and the destructor leaves the
        // terminal alone; otherwise it would write back the zeroed m_old.
        m_saved = ::tcgetattr(fd, &m_old) == 0;
        if (m_saved) {
            termios quiet = m_old;
            // Only ECHO is cleared. Line editing stays as it was, so Backspace normally still
            // works while typing.
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(fd, TCSAFLUSH, &quiet);
        }
    }
    ~EchoOff()
    {
        if (m_saved)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_old);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int m_fd;
    termios m_old{};
    bool m_saved = false;
};

} // namespace

std::optional<QString> CliPasswords::password(const ImapUrl &url)
{
    const QString account = url.account();
    if (std::optional<QString> stored = fromKeyring(account))
        return stored;
    // A variable that is set but empty counts as an answer, so the terminal is not asked then.
    if (qEnvironmentVariableIsSet(kVariable))
        return qEnvironmentVariable(kVariable);
    return fromTerminal(account);
}

// %1 stands twice in the text, and the one arg() call fills both places.
QString CliPasswords::whereToGive(const ImapUrl &, const MessageTranslator &translator) const
{
    return translator
        .translate(QStringLiteral(
            "The desktop keyring has none (service \"Quorvix\", under that account, where the "
            "window's \"Add Mailbox ...\" keeps it), the environment variable %1 is not set, and "
            "there is no terminal to ask on. Store it in the keyring, set %1, or run quorvix-cli "
            "on a terminal."))
        .arg(QString::fromLatin1(kVariable));
}

// Makes the asynchronous keyring job look synchronous: a local event loop runs until the job
// finishes or the timeout fires. An error, an empty password and a timeout all give nothing, which
// sends password() on to the next place.
std::optional<QString> CliPasswords::fromKeyring(const QString &account)
{
    // The job deletes itself once answered, even when the answer comes too late for us.
    auto *job = new QKeychain::ReadPasswordJob(QStringLiteral("Quorvix"));
    job->setKey(account);
    auto answer = std::make_shared<std::optional<QString>>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [job, answer, &loop] {
        if (job->error() == QKeychain::NoError && !job->textData().isEmpty())
            *answer = job->textData();
        loop.quit();
    });
    QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    // After a timeout the job may still finish later; its handler refers to the local loop, so it
    // must be cut off before this function returns.
    QObject::disconnect(job, nullptr, &loop, nullptr);
    return *answer;
}

std::optional<QString> CliPasswords::fromTerminal(const QString &account)
{
    // /dev/tty reaches the terminal even when input or output is redirected, so the question does
    // not end up in piped results. Without a controlling terminal the open fails and there is
    // nothing to ask.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const QByteArray question = QStringLiteral("Password for %1: ").arg(account).toLocal8Bit();
    QByteArray typed;
    {
        // The inner block ends the echo's suppression before the newline is written and the
        // descriptor closed.
        const EchoOff quiet(fd);
        if (::write(fd, question.constData(), static_cast<size_t>(question.size())) < 0) {
            ::close(fd);
            return std::nullopt;
        }
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n')
            typed.append(c);
    }
    // The user's Enter was not echoed, so the cursor is moved to the next line here.
    [[maybe_unused]] const ssize_t ignored = ::write(fd, "\n", 1);
    ::close(fd);
    if (typed.endsWith('\r'))
        typed.chop(1);
    // Decoded only once complete, since a character may span several of the bytes read one at a
    // time.
    return QString::fromLocal8Bit(typed);
}
