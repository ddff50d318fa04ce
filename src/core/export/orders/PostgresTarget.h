#pragma once

#include <optional>
#include <QByteArrayList>
#include <QString>

// Where a PostgreSQL orders database is: the settings of a libpq connection, never a password.
// A password comes separately (from the desktop keyring in the window) or as libpq finds it
// itself (PGPASSWORD, ~/.pgpass).
class PostgresTarget {
public:
    // What the window's fields give.
    struct Fields {
        QString host; // a name, an address or a Unix socket folder; empty: libpq's default
        int port = 5432;
        QString database;
        QString user;
        QString sslMode; // libpq's sslmode ("disable", "prefer", "require", ...); empty: default
    };

    // True for a text that names a PostgreSQL database: a libpq connection URI
    // ("postgresql://..." or "postgres://...").
    static bool isUri(const QString &text);
    // The target of a libpq connection URI, or nothing with the cause. A URI that holds a
    // password (after the user name or as a parameter) is refused: a password in it would end up
    // in shell histories, process lists and messages.
    static std::optional<PostgresTarget> fromUri(const QString &uri, QString *cause);
    static PostgresTarget fromFields(const Fields &fields);

    // A name for messages: the URI without any password ("postgresql://ann@db.example:5432/sales").
    QString displayText() const { return m_display; }

    // The libpq connection keywords and their values, in pairs, for PQconnectStartParams;
    // `password` is added when not empty.
    void keywords(const QString &password, QByteArrayList *keys, QByteArrayList *values) const;

private:
    PostgresTarget() = default;

    QByteArrayList m_keys;
    QByteArrayList m_values;
    QString m_display;
};
