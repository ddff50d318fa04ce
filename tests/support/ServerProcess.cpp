/*
 * Supports tests that launch servers by choosing a port, running a command to completion and
 * changing the owner of a folder tree. The functions share no state and can be called separately.
 * Both run and handOver report through the returned text, so a caller tests for emptiness to
 * detect success, while freePort signals failure with 0.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <sys/socket.h>
#include <unistd.h>

namespace ServerProcess {

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The port in address is still zero, so bind lets the kernel choose one and getsockname reads
    // that choice back.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString run(const QString &program, const QStringList &arguments, const QString &user,
            int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (user.isEmpty()) {
        process.start(program, arguments);
    } else {
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), program} +
                          arguments);
    }
    // This is also false when the program could not be started, and errorString tells that from a
    // timeout. After a timeout the QProcess destructor kills the child.
    if (!process.waitForFinished(timeoutMs))
        return program + QStringLiteral(" did not finish: ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

QString handOver(const QString &folder, const QString &user)
{
    const passwd *entry = ::getpwnam(user.toLocal8Bit().constData());
    if (!entry)
        return QStringLiteral("no user \"%1\" on this machine").arg(user);
    const auto give = [entry](const QString &path) {
        return ::chown(QFile::encodeName(path).constData(), entry->pw_uid, entry->pw_gid) == 0;
    };
    bool given = give(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // Calling give before testing given keeps the loop changing the remaining entries after one
    // has failed.
    while (it.hasNext())
        given = give(it.next()) && given;
    return given ? QString() : QStringLiteral("cannot hand %1 to the user %2").arg(folder, user);
}

} // namespace ServerProcess
