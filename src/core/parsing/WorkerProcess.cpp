#include "WorkerProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr const char *kProgramName = "quorvix-parser";

} // namespace

QString WorkerProcess::program()
{
    if (!QCoreApplication::instance())
        return {};
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(kProgramName);
    for (const QString &candidate :
         {folder + u'/' + name, folder + QStringLiteral("/../libexec/quorvix/") + name}) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

std::unique_ptr<WorkerProcess> WorkerProcess::start(const QString &program)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The worker's end becomes its standard input and output (dup2 clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(program);
    char *arguments[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return nullptr;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, ends[0]));
}

WorkerProcess::~WorkerProcess()
{
    ::close(m_socket);
    // A worker has nothing to finish once the run lets it go; one in the middle of a large
    // message must not keep a stopped run waiting.
    if (m_status < 0)
        ::kill(m_pid, SIGKILL);
    reap(0);
}

void WorkerProcess::reap(int options)
{
    if (m_status >= 0)
        return;
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(m_pid, &status, options);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == m_pid)
        m_status = status;
}

bool WorkerProcess::send()
{
    qsizetype sent = 0;
    while (sent < m_outgoing.size()) {
        // MSG_NOSIGNAL: a worker that is gone gives an error, not SIGPIPE.
        const ssize_t wrote = ::send(m_socket, m_outgoing.constData() + sent,
                                     size_t(m_outgoing.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (wrote <= 0) {
            m_outgoing.clear();
            return false;
        }
        sent += wrote;
    }
    m_outgoing.remove(0, sent);
    return true;
}

bool WorkerProcess::receive()
{
    constexpr qsizetype kChunk = 64 * 1024;
    while (true) {
        // Straight onto the end of what came before; the room stays for the next time.
        const qsizetype size = m_incoming.size();
        m_incoming.resize(size + kChunk);
        const ssize_t got = ::recv(m_socket, m_incoming.data() + size, size_t(kChunk), 0);
        m_incoming.resize(size + std::max<qsizetype>(got, 0));
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

QString WorkerProcess::ending()
{
    // A worker that closed its socket is ending; one that broke the protocol is ended.
    for (int tries = 0; tries < 100 && m_status < 0; ++tries) {
        reap(WNOHANG);
        if (m_status < 0)
            ::usleep(1000);
    }
    if (m_status < 0)
        ::kill(m_pid, SIGKILL);
    reap(0);
    if (m_status >= 0 && WIFSIGNALED(m_status))
        return QStringLiteral("signal %1").arg(WTERMSIG(m_status));
    if (m_status >= 0 && WIFEXITED(m_status))
        return QStringLiteral("exit status %1").arg(WEXITSTATUS(m_status));
    return QStringLiteral("unknown");
}
