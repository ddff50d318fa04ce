#pragma once

#include <functional>
#include <QObject>
#include <QString>

// Passwords of database connections in the desktop keyring (Secret Service or KWallet through
// QtKeychain), under the service "Quorvix" and an account that names the connection. Never
// written anywhere else: without a keyring nothing is kept. Both operations run in the
// background; a failure is silent (the user types the password again).
class KeyringPassword : public QObject {
    Q_OBJECT

public:
    explicit KeyringPassword(QObject *parent = nullptr) : QObject(parent) {}
    // A job still waiting for the keyring's answer outlives this object (the answer is delivered
    // to the job, whatever became of the window) and deletes itself once answered.
    ~KeyringPassword() override;

    // Reads the password of `account`; `found` hears it when there is one.
    void read(const QString &account, std::function<void(const QString &)> found);
    void store(const QString &account, const QString &password);

    static QString service() { return QStringLiteral("Quorvix"); }
};
