/*
 * Reads an IMAP folder URL from text and writes it back in several forms. parse() checks the text,
 * picks the security from the scheme and the host, and leaves the defaults for port and folder to
 * of(). toString(), account() and server() build on the same small helpers, so that equal fields
 * give equal texts.
 */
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
    // StartTls and None share "imap"; parse() tells them apart by the host.
    return security == ImapUrl::Security::Tls ? kSecureScheme : kPlainScheme;
}

QString hostText(const QString &host)
{
    // Only an IPv6 address has colons, and the brackets keep them apart from the port's: ::1 gives
    // [::1]:143 in server().
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

QString encodedUser(const QString &user)
{
    // An "@" in the name must not pass for the one before the host: ann@home becomes ann%40home.
    return QString::fromUtf8(QUrl::toPercentEncoding(user));
}

} // namespace

QString ImapUrl::withoutPassword(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.password().isEmpty())
        return text;
    return url.toString(QUrl::RemovePassword);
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
        problem = url.errorString();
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
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    Security security = Security::Tls;
    if (scheme == kPlainScheme)
        security = isLoopback(url.host()) ? Security::None : Security::StartTls;
    // Decoded first, then stripped of every leading slash: //Work gives Work, and a bare / leaves
    // an empty folder, which of() turns into INBOX.
    QString folder = url.path(QUrl::FullyDecoded);
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    // A missing port comes as -1, which of() replaces by the default, 993 or 143.
    return of(security, url.userName(QUrl::FullyDecoded), url.host(), url.port(-1), folder);
}

QString ImapUrl::toString() const
{
    QString text = schemeOf(security) + QStringLiteral("://") + encodedUser(user) +
                   QLatin1Char('@') + hostText(host);
    if (port != defaultPort(security))
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + folder;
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
