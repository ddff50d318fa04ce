/*
 * Copies a file to a backup name that is not yet in use. make() opens the source, has reserve()
 * create the target under the first free numbered name, then copies the content. Creating the file
 * is itself the test for a free name, so an existing backup is not overwritten. An empty path
 * means that no backup was made.
 */
#include "BackupCopy.h"

#include "DeviceCopy.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace BackupCopy {

namespace {

// Numbers tried before giving up: more backups of one file within one second are not expected.
constexpr int kMaxNumber = 1000;

enum class Created { Yes, NameTaken, Failed };

#ifdef Q_OS_UNIX
// Translates only the read and write bits, so execute permission is not carried over.
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}};
    for (const auto &[permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    // The backup is written by this program, whatever the original allowed its owner.
    return mode | S_IRUSR | S_IWUSR;
}

Created createNew(const QString &path, QFile &file, QFileDevice::Permissions permissions)
{
    // O_EXCL makes the check and the creation one step, and fails with EEXIST on a symbolic link
    // too.
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modeOf(permissions));
    if (fd < 0)
        return errno == EEXIST ? Created::NameTaken : Created::Failed;
    // On success the QFile owns the descriptor and closes it. On failure it must be closed here,
    // and the new empty file removed so that it does not occupy the name.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(path);
        return Created::Failed;
    }
    return Created::Yes;
}
#else
Created createNew(const QString &path, QFile &file, QFileDevice::Permissions permissions)
{
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        return Created::NameTaken;
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? Created::NameTaken : Created::Failed;
    file.setPermissions(permissions | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return Created::Yes;
}
#endif

} // namespace

QString numbered(const QString &backup, int number)
{
    if (number <= 1)
        return backup;
    // The number goes before the extension: "/a/mail.txt" with 2 gives "/a/mail_2.txt". A leading
    // dot or a dot in a folder name does not count, so "/a/.rc" gives "/a/.rc_2".
    const qsizetype nameStart = backup.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = backup.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > nameStart ? dot : backup.size();
    return backup.left(cut) + QLatin1Char('_') + QString::number(number) + backup.mid(cut);
}

QString reserve(const QString &backup, QFile &file, QFileDevice::Permissions permissions)
{
    // Only a taken name leads to the next number; any other failure ends the search.
    for (int number = 1; number <= kMaxNumber; ++number) {
        const QString path = numbered(backup, number);
        switch (createNew(path, file, permissions)) {
        case Created::Yes:
            return path;
        case Created::NameTaken:
            continue;
        case Created::Failed:
            return {};
        }
    }
    return {};
}

QString make(const QString &file, const QString &backup)
{
    if (!QFileInfo(file).isFile())
        return {};
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QFile target;
    const QString path = reserve(backup, target, source.permissions());
    if (path.isEmpty())
        return {};
    const bool copied = DeviceCopy::copyAll(source, target).isEmpty() && target.flush();
    target.close();
    // The error is checked again after close(), and an incomplete copy is removed rather than left
    // looking like a backup.
    if (!copied || target.error() != QFileDevice::NoError) {
        QFile::remove(path);
        return {};
    }
    return path;
}

} // namespace BackupCopy
