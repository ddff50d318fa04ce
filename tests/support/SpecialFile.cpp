/*
 * Creates filesystem nodes by kind name and classifies what exists at a path. The make function
 * encodes the path once for the system calls and hands sockets to bindSocket, and lastError turns
 * errno into the returned text. The names that make accepts are also results of kindOf, so a test
 * can create a node and check it with the same word.
 */
#include "SpecialFile.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace SpecialFile {

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString bindSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, which leaves room for a terminating zero: with a 108-byte sun_path,
    // 107 bytes fit and 108 do not. The zeroed address supplies that terminator.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return QStringLiteral("the socket path is too long");
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return lastError();
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // The error text is taken before close, which could overwrite errno. Closing the descriptor
    // leaves the socket's node on disk.
    const QString error = bound ? QString() : lastError();
    ::close(fd);
    return error;
}

} // namespace

QString make(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path) ? QString() : QStringLiteral("mkdir failed");
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0 ? QString() : lastError();
    if (kind == QLatin1String("socket"))
        return bindSocket(name);
    // The process umask is applied to 0666, so the node may end up with fewer permissions.
    if (kind == QLatin1String("device"))
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? QString()
                                                                             : lastError();
    return QStringLiteral("unknown kind ") + kind;
}

QString kindOf(const QString &path)
{
    struct stat status = {};
    // Any lstat failure gives "none", including an unsearchable parent folder.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("device");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    return QStringLiteral("file");
}

} // namespace SpecialFile
