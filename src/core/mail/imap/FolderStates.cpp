#include "FolderStates.h"

#include "common/AppInfo.h"
#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kUidValidity = QStringLiteral("uidValidity");
const QString kLastUid = QStringLiteral("lastUid");
} // namespace

FolderStates::FolderStates(QString path) : m_path(std::move(path)) {}

QString FolderStates::defaultPath()
{
    return AppInfo::appDataFolder() + QStringLiteral("/imap-folders.json");
}

QString FolderStates::load()
{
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
        folders.insert(it.key(), QJsonObject{{kUidValidity, double(it.value().uidValidity)},
                                             {kLastUid, double(it.value().lastUid)}});
    }
    AppInfo::ensureFolder(QFileInfo(m_path).absolutePath());
    return AtomicFile::save(m_path, QJsonDocument(folders).toJson());
}

std::optional<FolderStates::State> FolderStates::state(const QString &key) const
{
    const auto it = m_states.constFind(key);
    if (it == m_states.constEnd())
        return std::nullopt;
    return *it;
}
