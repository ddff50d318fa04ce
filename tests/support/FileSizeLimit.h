#pragma once

#include <csignal>
#include <sys/resource.h>

// Makes this process's writes of files beyond `bytes` fail with "File too large", as on a full
// disk, for as long as the object lives (RLIMIT_FSIZE; the signal SIGXFSZ is ignored meanwhile,
// so the write returns the error instead of ending the process). Pipes and sockets are not
// limited.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // The same for a child process between fork and exec (QProcess::setChildProcessModifier):
    // the limit and the ignored signal carry over into the program it starts.
    static void applyInChild(rlim_t bytes);

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
