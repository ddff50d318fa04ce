#include "ScratchFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kTemplate = QStringLiteral(".Quorvix-XXXXXX.tmp");
// A cleaner in another process may remove a new file between its creation and its lock; the
// file is then made again, a few times at most.
constexpr int kAttempts = 5;

#ifdef Q_OS_UNIX
// Removes `path` when it is a stale scratch file of this user (see removeStale()).
bool removeWhenStale(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened = {};
    struct stat named = {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        removed = ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}
#endif

} // namespace

ScratchFile::ScratchFile(const QString &folder)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(kTemplate));
        // Asking for the name links a file that the system made without one (O_TMPFILE).
        if (!m_file->open() || m_file->fileName().isEmpty()) {
            m_error = m_file->errorString();
            m_file.reset();
            return;
        }
        if (lockFile())
            return;
    }
    m_error = QStringLiteral("the temporary file was removed by another program");
    m_file.reset();
}

ScratchFile::~ScratchFile() = default;

bool ScratchFile::isOpen() const
{
    return m_file != nullptr;
}

QString ScratchFile::path() const
{
    return m_file ? m_file->fileName() : QString();
}

QFile &ScratchFile::file()
{
    return *m_file;
}

bool ScratchFile::lockFile()
{
#ifdef Q_OS_UNIX
    const int fd = m_file->handle();
    struct stat status = {};
    // Still linked once locked: no cleaner took it for a leftover in between.
    return ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0;
#else
    return true;
#endif
}

bool ScratchFile::hasScratchName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.Quorvix-[A-Za-z0-9]{6}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

int ScratchFile::removeStale(const QString &folder)
{
    int removed = 0;
#ifdef Q_OS_UNIX
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".Quorvix-*.tmp")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (hasScratchName(name) && removeWhenStale(dir.filePath(name)))
            ++removed;
    }
#else
    static_cast<void>(folder);
#endif
    return removed;
}
