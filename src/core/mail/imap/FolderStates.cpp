/*
 * Keeps the per-folder states in a hash and moves them to and from a JSON object with one entry
 * per key. A run that shares the file with others goes through update(), which holds a lock while
 * it loads a fresh copy, lets the callback change it, adopts it and saves. merge() is the kind of
 * change such a callback can make, and its result tells update() whether to write.
 */
#include "FolderStates.h"

#include "common/AppInfo.h"
#include "common/AtomicFile.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {
const QString kUidValidity = QStringLiteral("uidValidity");
const QString kLastUid = QStringLiteral("lastUid");
// How long a save waits for another program's save to end.
constexpr int kLockWaitMs = 10000;
} // namespace

FolderStates::FolderStates(QString path) : m_path(std::move(path)) {}

QString FolderStates::defaultPath()
{
    return AppInfo::appDataFolder() + QStringLiteral("/imap-folders.json");
}

QString FolderStates::load()
{
    // Cleared first, so each early return below leaves no states from an earlier load.
    m_states.clear();
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, file.errorString());
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
        return QStringLiteral("The file \"%1\" holds no folder states: %2")
            .arg(m_path, parseError.errorString());
    const QJsonObject folders = document.object();
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        m_states.insert(it.key(), {static_cast<quint32>(entry.value(kUidValidity).toDouble()),
                                   static_cast<quint32>(entry.value(kLastUid).toDouble())});
    }
    return {};
}

QString FolderStates::save() const
{
    QJsonObject folders;
    for (auto it = m_states.begin(); it != m_states.end(); ++it) {
        // JSON numbers are doubles, which hold every 32-bit value exactly.
        folders.insert(it.key(), QJsonObject{{kUidValidity, double(it.value().uidValidity)},
                                             {kLastUid, double(it.value().lastUid)}});
    }
    AppInfo::ensureFolder(QFileInfo(m_path).absolutePath());
    return AtomicFile::save(m_path, QJsonDocument(folders).toJson());
}

QString FolderStates::update(const std::function<bool(FolderStates &)> &change)
{
    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    AppInfo::ensureFolder(QFileInfo(m_path).absolutePath());
    // Held until this function returns, so it covers the load, the change and the save together.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        return QStringLiteral("Cannot write the file \"%1\": %2")
            .arg(m_path, lock.error() == QLockFile::PermissionError
                             ? QStringLiteral("its folder cannot be written")
                             : QStringLiteral("another program is saving it"));
    }
    FolderStates current(m_path);
    // Returning here leaves both this object and the file as they were.
    if (QString error = current.load(); !error.isEmpty())
        return error;
    const bool changed = change(current);
    *this = current;
    return changed ? save() : QString();
}

bool FolderStates::merge(const FolderStates &reached)
{
    bool changed = false;
    for (auto it = reached.m_states.begin(); it != reached.m_states.end(); ++it) {
        State state = it.value();
        const std::optional<State> held = this->state(it.key());
        // UIDs compare only under one UIDVALIDITY: held {7, 120} and reached {7, 100} give {7,
        // 120}, which is no change, while reached {8, 5} replaces the held state although its UID
        // is lower.
        if (held && held->uidValidity == state.uidValidity)
            state.lastUid = std::max(state.lastUid, held->lastUid);
        if (held != state) {
            m_states.insert(it.key(), state);
            changed = true;
        }
    }
    return changed;
}

std::optional<FolderStates::State> FolderStates::state(const QString &key) const
{
    const auto it = m_states.constFind(key);
    if (it == m_states.constEnd())
        return std::nullopt;
    return *it;
}
