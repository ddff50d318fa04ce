#pragma once

#include <QGroupBox>

class KeyringPassword;
class QComboBox;
class QLineEdit;
class QSpinBox;
struct AppSettings;

// The PostgreSQL database of the EXPORT page ("pgsql" format): host, port, database, user and
// SSL mode, kept in the settings as they change, and the password, which is kept only in the
// desktop keyring (read when the connection is restored or changed, stored after an export).
class PostgresConnectionBox : public QGroupBox {
    Q_OBJECT

public:
    PostgresConnectionBox(AppSettings &settings, QWidget *parent = nullptr);

    // Fills the fields from the settings and looks the password up.
    void restoreFromSettings();
    // The typed password (may be empty: libpq then looks for one itself).
    QString password() const;
    // Keeps the typed password in the keyring for this connection.
    void rememberPassword();

private:
    void fieldsChanged();
    void lookUpPassword();
    QString account() const;

    AppSettings &m_settings;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QComboBox *m_sslMode;
    QLineEdit *m_password;
    KeyringPassword *m_keyring;
};
