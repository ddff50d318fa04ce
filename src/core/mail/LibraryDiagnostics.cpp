#include "LibraryDiagnostics.h"

#include <atomic>
#include <glib.h>
#include <mutex>

namespace {

// The collector of this thread, or nullptr when none is alive.
thread_local LibraryDiagnostics *t_current = nullptr;

// GLib's log handlers are process-wide: the handler that was in place before ours, which gets
// everything not collected.
std::atomic<GLogFunc> s_previousHandler = g_log_default_handler;

} // namespace

// Reaches into the collector from the C callback.
struct LibraryDiagnosticsSink {
    static void handle(const gchar *domain, GLogLevelFlags level, const gchar *text, gpointer data)
    {
        static_cast<void>(data);
        if (LibraryDiagnostics *collector = t_current) {
            collector->m_messages << QString::fromUtf8(domain ? domain : "") +
                                         QStringLiteral(": ") + QString::fromUtf8(text);
            return;
        }
        s_previousHandler.load()(domain, level, text, nullptr);
    }
};

namespace {

void installHandler()
{
    // GLib calls the default handler for every domain that has no handler of its own (those of
    // GMime, libgsf and GLib have none), so one handler covers them all. It is installed once
    // and stays: what it does not collect goes on to the handler it replaced.
    static std::once_flag once;
    std::call_once(once, [] {
        if (GLogFunc previous = g_log_set_default_handler(&LibraryDiagnosticsSink::handle, nullptr))
            s_previousHandler = previous;
    });
}

} // namespace

LibraryDiagnostics::LibraryDiagnostics() : m_outer(t_current)
{
    installHandler();
    t_current = this;
}

LibraryDiagnostics::~LibraryDiagnostics()
{
    t_current = m_outer;
}
