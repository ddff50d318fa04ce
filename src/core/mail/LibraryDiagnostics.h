#pragma once

#include <QStringList>

// Keeps what the GLib-based mail libraries (GMime, libgsf, GLib itself) log on this thread away
// from standard error while an object of this class lives, and collects it instead. A damaged
// file makes libgsf log assertion failures that say nothing to a user; the loader tells of the
// damage in a message of its own.
//
// Only messages logged on the thread that made the object are collected; other threads log as
// before, and so does this thread once the object is gone. Objects may nest on one thread: the
// innermost collects. Not copyable; must be destroyed on the thread that made it.
class LibraryDiagnostics {
public:
    LibraryDiagnostics();
    ~LibraryDiagnostics();
    LibraryDiagnostics(const LibraryDiagnostics &) = delete;
    LibraryDiagnostics &operator=(const LibraryDiagnostics &) = delete;

    // "domain: text" for each message logged, in order.
    const QStringList &messages() const { return m_messages; }

private:
    friend struct LibraryDiagnosticsSink;

    QStringList m_messages;
    LibraryDiagnostics *m_outer = nullptr;
};
