#include "PendingFiles.h"

#include "NaturalOrder.h"
#include "UrlPassword.h"

void PendingFiles::sortNatural()
{
    NaturalOrder().sort(m_paths);
}

QStringList PendingFiles::leaveOutPasswords()
{
    QStringList changed;
    for (QString &path : m_paths) {
        if (QString without = UrlPassword::removed(path); without != path) {
            path = std::move(without);
            changed.append(path);
        }
    }
    return changed;
}

QStringList PendingFiles::take()
{
    return std::exchange(m_paths, {});
}
