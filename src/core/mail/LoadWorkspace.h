#pragma once

#include <memory>
#include <QByteArray>

class MimeParsing;

// What a loader reuses from one message to the next: GMime's parser and stream, and the buffer
// of the shortened copy of a message that GMime is given (MimeReader). A thread that loads many
// messages (a worker of a parsing run) owns one and hands it to every load; a workspace is used
// by one thread at a time. Loading without one makes a workspace for that load.
class LoadWorkspace {
public:
    LoadWorkspace();
    ~LoadWorkspace();
    LoadWorkspace(const LoadWorkspace &) = delete;
    LoadWorkspace &operator=(const LoadWorkspace &) = delete;

    MimeParsing &mimeParsing() { return *m_mimeParsing; }
    QByteArray &buffer() { return m_buffer; }

private:
    std::unique_ptr<MimeParsing> m_mimeParsing;
    QByteArray m_buffer;
};
