#include "ImapUrl.h"

#include <QHostAddress>
#include <QUrl>

namespace {

const QString kSecureScheme = QStringLiteral("imaps");
const QString kPlainScheme = QStringLiteral("imap");

int defaultPort(ImapUrl::Security security)
{
    return security == ImapUrl::Security::Tls ? 993 : 143;
}

QString schemeOf(ImapUrl::Security security)
{
    return security == ImapUrl::Security::Tls ? kSecureScheme : kPlainScheme;
}

QString hostText(const QString &host)
{
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

QString encodedUser(const QString &user)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(user));
}

const QLatin1String kUidMarker(";UID=");

// Where the ";UID=" of a message's location starts in `path`; -1 when it names no message.
qsizetype uidMarker(QStringView path)
{
    const qsizetype at = path.lastIndexOf(kUidMarker, -1, Qt::CaseInsensitive);
    return at >= 0 && !path.sliced(at).contains(QLatin1Char('/')) ? at : -1;
}

// The folder and the UID of a URL's path, percent-encoded as QUrl gives it; an error when the
// UID is no number.
struct FolderPath {
    QString folder;
    quint32 uid = 0;
    QString error;
};

FolderPath folderPathOf(QString path)
{
    FolderPath parts;
    if (const qsizetype at = uidMarker(path); at >= 0) {
        bool number = false;
        parts.uid = path.sliced(at + kUidMarker.size()).toUInt(&number);
        if (!number || parts.uid == 0)
            parts.error = QStringLiteral("the message's UID is no number from 1 to 4294967295");
        path.truncate(at);
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
    }
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    parts.folder = QUrl::fromPercentEncoding(path.toUtf8());
    return parts;
}

} // namespace

QString ImapUrl::withoutUid(const QString &text)
{
    const qsizetype at = uidMarker(text);
    return at < 0 ? text : text.first(at);
}

bool ImapUrl::isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ImapUrl ImapUrl::of(Security security, const QString &user, const QString &host, int port,
                    const QString &folder)
{
    ImapUrl url;
    url.security = security;
    url.user = user;
    url.host = host;
    url.port = port > 0 ? port : defaultPort(security);
    url.folder = folder.isEmpty() ? QStringLiteral("INBOX") : folder;
    return url;
}

std::optional<ImapUrl> ImapUrl::parse(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    QString problem;
    if (!url.isValid())
        problem = url.errorString().section(QStringLiteral("; source was"), 0, 0); // no password
    else if (scheme != kSecureScheme && scheme != kPlainScheme)
        problem = QStringLiteral("it does not start with imaps:// or imap://");
    else if (url.host().isEmpty())
        problem = QStringLiteral("it names no server");
    else if (url.userName().isEmpty())
        problem = QStringLiteral("it names no user (imaps://USER@HOST/FOLDER)");
    else if (!url.password().isEmpty())
        problem = QStringLiteral("a password does not belong in it");
    else if (url.hasQuery() || url.hasFragment())
        problem = QStringLiteral("it has a part after the folder");
    const FolderPath path = folderPathOf(url.path(QUrl::FullyEncoded));
    if (problem.isEmpty())
        problem = path.error;
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    Security security = Security::Tls;
    if (scheme == kPlainScheme)
        security = isLoopback(url.host()) ? Security::None : Security::StartTls;
    ImapUrl parsed =
        of(security, url.userName(QUrl::FullyDecoded), url.host(), url.port(-1), path.folder);
    parsed.uid = path.uid;
    return parsed;
}

QString ImapUrl::toString() const
{
    QString text = schemeOf(security) + QStringLiteral("://") + encodedUser(user) +
                   QLatin1Char('@') + hostText(host);
    if (port != defaultPort(security))
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + folder;
    if (uid > 0)
        text += kUidMarker + QString::number(uid);
    return text;
}

QString ImapUrl::account() const
{
    return schemeOf(security) + QStringLiteral("://") + encodedUser(user) + QLatin1Char('@') +
           server();
}

QString ImapUrl::server() const
{
    return hostText(host) + QLatin1Char(':') + QString::number(port);
}
