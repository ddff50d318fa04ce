#include "TrustedCertificates.h"

#include "common/AppInfo.h"
#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TrustedCertificates::TrustedCertificates(QString path) : m_path(std::move(path)) {}

QString TrustedCertificates::defaultPath()
{
    return AppInfo::appDataFolder() + QStringLiteral("/imap-trusted-certificates.json");
}

QString TrustedCertificates::normalized(const QString &fingerprint)
{
    QString hex;
    for (const QChar c : fingerprint) {
        if (c.isLetterOrNumber())
            hex += c.toUpper();
    }
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2)
        pairs << hex.mid(i, 2);
    return pairs.join(QLatin1Char(':'));
}

QString TrustedCertificates::load()
{
    m_byHost.clear();
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, file.errorString());
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
        return QStringLiteral("The file \"%1\" is no list of trusted certificates: %2")
            .arg(m_path, parseError.errorString());
    const QJsonObject hosts = document.object();
    for (auto it = hosts.begin(); it != hosts.end(); ++it) {
        QStringList &prints = m_byHost[it.key().toLower()];
        for (const QJsonValue &value : it.value().toArray())
            prints << normalized(value.toString());
    }
    return {};
}

QString TrustedCertificates::save() const
{
    QJsonObject hosts;
    for (auto it = m_byHost.begin(); it != m_byHost.end(); ++it)
        hosts.insert(it.key(), QJsonArray::fromStringList(it.value()));
    AppInfo::ensureFolder(QFileInfo(m_path).absolutePath());
    return AtomicFile::save(m_path, QJsonDocument(hosts).toJson());
}

bool TrustedCertificates::trusts(const QString &host, const QString &fingerprint) const
{
    return m_byHost.value(host.toLower()).contains(normalized(fingerprint));
}

void TrustedCertificates::trust(const QString &host, const QString &fingerprint)
{
    QStringList &prints = m_byHost[host.toLower()];
    const QString print = normalized(fingerprint);
    if (!prints.contains(print))
        prints << print;
}
