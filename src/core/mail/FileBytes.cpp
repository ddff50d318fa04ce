#include "FileBytes.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileBytes {

#ifdef Q_OS_UNIX

namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads into `bytes` until the end of the file, growing it when full. A read that gives fewer
// bytes than asked once the file's size as of its status query is reached has met the end (the
// file has not grown since, or that read would have given more): no read more to find it.
bool readToEnd(int fd, QByteArray &bytes, qsizetype expected)
{
    constexpr qsizetype Chunk = 4096;
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(filled + Chunk);
        const auto asked = size_t(bytes.size() - filled);
        const ssize_t got = ::read(fd, bytes.data() + filled, asked);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        filled += got;
        if (got == 0 || (size_t(got) < asked && filled == expected))
            break;
    }
    bytes.truncate(filled);
    return true;
}

} // namespace

std::optional<QByteArray> read(const QString &path)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The size the file has now, and a byte more that tells whether it has grown since.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    if (!readToEnd(file.fd(), bytes, qsizetype(status.st_size)))
        return std::nullopt;
    return bytes;
}

#else

std::optional<QByteArray> read(const QString &)
{
    return std::nullopt;
}

#endif

} // namespace FileBytes
