/*
 * Judges an output path by file metadata alone. Both versions of kindOf(), for Unix and for other
 * systems, give an empty text when nothing stands in the way, and notRegularFile() passes that on
 * as no objection.
 */
#include "OutputFileCheck.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace OutputFileCheck {

namespace {

#ifdef Q_OS_UNIX
QString kindOf(const QString &path)
{
    struct stat status = {};
    // Any failure of stat() counts as nothing there, including a parent folder that may not be
    // searched.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(status.st_mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a FIFO (named pipe)");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}
#else
QString kindOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("a folder") : QStringLiteral("a special file");
}
#endif

} // namespace

QString notRegularFile(const QString &path)
{
    const QString kind = kindOf(path);
    return kind.isEmpty() ? QString() : QStringLiteral("it is %1, not a regular file").arg(kind);
}

bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    // Looks at the owner's permission bit: on Unix, mode 0444 gives true and 0644 false.
    return info.exists() && !info.permission(QFileDevice::WriteOwner);
}

} // namespace OutputFileCheck
