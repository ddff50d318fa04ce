/*
 * Holds the accepted fingerprints of each host in memory and carries them to and from a JSON
 * object that maps a host to an array of fingerprints. trust() changes only the memory, so a new
 * entry outlives the object only after save(). Hosts are put in lower case and fingerprints
 * through normalized() both when stored and when looked up, so plain string comparison is enough.
 */
#include "TrustedCertificates.h"

#include "common/AppInfo.h"
#include "common/JsonObjectFile.h"
#include "common/MessageTranslator.h"

#include <QJsonArray>
#include <QJsonObject>

TrustedCertificates::TrustedCertificates(QString path) : m_path(std::move(path)) {}

QString TrustedCertificates::defaultPath()
{
    return AppInfo::appDataFolder() + QStringLiteral("/imap-trusted-certificates.json");
}

QString TrustedCertificates::normalized(const QString &fingerprint)
{
    // "ab:cd:0f" becomes "ABCD0F", then "AB:CD:0F".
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

QString TrustedCertificates::load(const MessageTranslator &translator)
{
    // Entries trusted since the last save() are dropped here, even when the read then fails.
    m_byHost.clear();
    const JsonObjectFile::Read read = JsonObjectFile::read(
        m_path, translator.translate(QStringLiteral("The file of trusted server certificates")),
        translator);
    const QJsonObject object = read.object.value_or(QJsonObject());
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Keys that differ only in letter case add to one list.
        QStringList &prints = m_byHost[it.key().toLower()];
        for (const QJsonValue &value : it.value().toArray())
            prints << normalized(value.toString());
    }
    return read.error;
}

QString TrustedCertificates::save() const
{
    QJsonObject hosts;
    for (auto it = m_byHost.begin(); it != m_byHost.end(); ++it)
        hosts.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return JsonObjectFile::write(m_path, hosts);
}

bool TrustedCertificates::trusts(const QString &host, const QString &fingerprint) const
{
    // value() gives an unknown host an empty list without inserting it.
    return m_byHost.value(host.toLower()).contains(normalized(fingerprint));
}

void TrustedCertificates::trust(const QString &host, const QString &fingerprint)
{
    QStringList &prints = m_byHost[host.toLower()];
    const QString print = normalized(fingerprint);
    if (!prints.contains(print))
        prints << print;
}
