/*
 * Keeps a folder scan from looping by comparing folders by identity instead of by path. start()
 * records the ancestors of the starting folder, and enter() then refuses those, the kernel's
 * folders and whatever it has already admitted. start() has to run before the first enter() of a
 * scan.
 */
#include "FolderVisits.h"

#include <algorithm>
#include <array>
#include <linux/magic.h>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

using FolderId = std::pair<quint64, quint64>;

std::optional<FolderId> idOf(const QString &folder)
{
    struct stat status {};
    // stat() follows links, so a link gets the identity of its target. The device belongs to the
    // pair because inode numbers are unique only within one file system.
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return std::nullopt;
    return FolderId{quint64(status.st_dev), quint64(status.st_ino)};
}

// File systems that the kernel makes up as it is read: processes, devices, its own settings.
bool isKernelFileSystem(const QString &folder)
{
    static constexpr std::array<long, 10> kinds{
        PROC_SUPER_MAGIC, SYSFS_MAGIC,        DEVPTS_SUPER_MAGIC,  DEBUGFS_MAGIC, TRACEFS_MAGIC,
        SECURITYFS_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,  BINFMTFS_MAGIC};
    struct statfs fileSystem {};
    if (::statfs(QFile::encodeName(folder).constData(), &fileSystem) != 0)
        return false;
    return std::find(kinds.begin(), kinds.end(), long(fileSystem.f_type)) != kinds.end();
}

// /proc, /sys and /dev by their place, whatever is mounted there (/dev is an ordinary tmpfs).
bool isKernelFolder(const QString &folder)
{
    static const QStringList places{QStringLiteral("/proc"), QStringLiteral("/sys"),
                                    QStringLiteral("/dev")};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString &place : places) {
        // The added "/" lets "/dev/shm" match but not "/devel".
        if (canonical == place || canonical.startsWith(place + QLatin1Char('/')))
            return true;
    }
    // Catches kernel file systems mounted elsewhere, such as a proc mount inside a chroot.
    return isKernelFileSystem(folder);
}

} // namespace

void FolderVisits::start(const QString &folder)
{
    m_ancestors.clear();
    QString path = QFileInfo(folder).canonicalFilePath();
    // For "/data/mail/in" this records "/data/mail", "/data" and "/", then stops, as the parent of
    // "/" is "/" again. The starting folder itself is left out, or enter() would refuse it.
    while (!path.isEmpty() && path != QLatin1String("/")) {
        path = QFileInfo(path).path();
        if (const auto id = idOf(path))
            m_ancestors.insert(*id);
    }
}

bool FolderVisits::enter(const QString &folder)
{
    const auto id = idOf(folder);
    if (!id)
        return true;
    if (m_entered.contains(*id) || m_ancestors.contains(*id) || isKernelFolder(folder))
        return false;
    m_entered.insert(*id);
    return true;
}
