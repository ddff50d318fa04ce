/*
 * Turns a connection URI or the window's fields into libpq keywords with their values, and a text
 * for messages. fromUri() leaves the parsing to libpq and takes over what the URI sets;
 * fromFields() builds both forms itself. Keys and values are two parallel lists, so an entry must
 * be added to both or to neither. A password enters only in keywords(), in the caller's lists, and
 * is not stored in the target.
 */
#include "PostgresTarget.h"

#include <libpq-fe.h>
#include <memory>
#include <QUrl>

namespace {

// libpq allocates the option array, so PQconninfoFree has to release it, not delete.
struct OptionsDeleter {
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

QString passwordRefusal()
{
    return QStringLiteral("the connection address holds a password; leave it out and put the "
                          "password into the PGPASSWORD environment variable or the file "
                          "~/.pgpass (in the window: into the password field, which keeps it in "
                          "the desktop keyring)");
}

} // namespace

bool PostgresTarget::isUri(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::optional<PostgresTarget> PostgresTarget::fromUri(const QString &uri, QString *cause)
{
    // PQconninfoParse also accepts the "host=... dbname=..." form; this test keeps such texts out.
    if (!isUri(uri)) {
        *cause = QStringLiteral("not a PostgreSQL connection address (postgresql://...)");
        return std::nullopt;
    }
    char *error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsDeleter> options(
        PQconninfoParse(uri.toUtf8().constData(), &error));
    // A null result means the parse failed. The error text may be null too, for instance when
    // memory ran out, hence the fallback; otherwise it is copied before PQfreemem releases it.
    if (!options) {
        *cause = error ? QString::fromUtf8(error).trimmed()
                       : QStringLiteral("the connection address cannot be read");
        PQfreemem(error);
        return std::nullopt;
    }
    PostgresTarget target;
    // The array holds an entry for each option libpq knows and ends with a null keyword. Options
    // the URI does not set have a null value and are skipped, which leaves their defaults to
    // libpq.
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        // The key file's passphrase is as secret as the password.
        if (qstrcmp(option->keyword, "password") == 0 ||
            qstrcmp(option->keyword, "sslpassword") == 0) {
            *cause = passwordRefusal();
            return std::nullopt;
        }
        target.m_keys << QByteArray(option->keyword);
        target.m_values << QByteArray(option->val);
    }
    // Reached only when neither password option was set, so the address can be shown as it was
    // given.
    target.m_display = uri;
    return target;
}

PostgresTarget PostgresTarget::fromFields(const Fields &fields)
{
    PostgresTarget target;
    // An empty field adds no keyword at all, so libpq applies its own default for it.
    const auto add = [&target](const char *key, const QString &value) {
        if (!value.isEmpty()) {
            target.m_keys << QByteArray(key);
            target.m_values << value.toUtf8();
        }
    };
    add("host", fields.host);
    add("port", fields.port > 0 ? QString::number(fields.port) : QString());
    add("dbname", fields.database);
    add("user", fields.user);
    add("sslmode", fields.sslMode);

    // The display form: the same as a URI, with a socket folder as the host parameter.
    QString text = QStringLiteral("postgresql://");
    if (!fields.user.isEmpty())
        text += QString::fromUtf8(QUrl::toPercentEncoding(fields.user)) + QLatin1Char('@');
    const bool socketFolder = fields.host.startsWith(QLatin1Char('/'));
    if (fields.host.contains(QLatin1Char(':')))
        text += QLatin1Char('[') + fields.host + QLatin1Char(']'); // an IPv6 address
    else if (!socketFolder)
        text += fields.host;
    if (fields.port > 0)
        text += QLatin1Char(':') + QString::number(fields.port);
    text += QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(fields.database));
    QStringList parameters;
    if (socketFolder)
        parameters << QStringLiteral("host=") +
                          QString::fromUtf8(QUrl::toPercentEncoding(fields.host));
    if (!fields.sslMode.isEmpty())
        parameters << QStringLiteral("sslmode=") + fields.sslMode;
    if (!parameters.isEmpty())
        text += QLatin1Char('?') + parameters.join(QLatin1Char('&'));
    target.m_display = text;
    return target;
}

void PostgresTarget::keywords(const QString &password, QByteArrayList *keys,
                              QByteArrayList *values) const
{
    *keys = m_keys;
    *values = m_values;
    // Added to the copies, so one target can serve several calls with different passwords.
    if (!password.isEmpty()) {
        *keys << QByteArray("password");
        *values << password.toUtf8();
    }
}
