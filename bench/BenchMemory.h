#pragma once

#include <cstring>
#include <QByteArray>
#include <QFile>
#include <QList>

// The resident memory of the benchmark's own process, from /proc/self (Linux).
namespace BenchMemory {

// Kilobytes of a "Vm..." line of /proc/self/status ("VmRSS:", "VmHWM:"); -1 when unknown.
inline long statusKb(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(std::strlen(name))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Sets the peak resident size back to the current size.
inline void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace BenchMemory
