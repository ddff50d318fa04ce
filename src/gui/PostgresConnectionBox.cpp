/*
 * Edits the connection fields and writes them to the settings at each change, while the password
 * travels only between its field and the keyring. account() turns the current fields into the key
 * under which the password is read and stored, so both sides must build it the same way. The
 * keyring answers through a callback, which is checked against the fields as they are by then.
 * Restoring fills the fields first and looks the password up last, because the key depends on
 * them.
 */
#include "PostgresConnectionBox.h"

#include "export/orders/PostgresTarget.h"
#include "KeyringPassword.h"
#include "settings/AppSettings.h"
#include "WidgetFactory.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

QLineEdit *lineEdit(const char *objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

} // namespace

PostgresConnectionBox::PostgresConnectionBox(AppSettings &settings, QWidget *parent)
    : QGroupBox(QStringLiteral("PostgreSQL database"), parent), m_settings(settings),
      m_host(lineEdit("EditPgHost", this)), m_port(new QSpinBox(this)),
      m_database(lineEdit("EditPgDatabase", this)), m_user(lineEdit("EditPgUser", this)),
      m_sslMode(new QComboBox(this)), m_password(lineEdit("EditPgPassword", this)),
      m_keyring(new KeyringPassword(this))
{
    setObjectName(QStringLiteral("GroupBoxPostgres"));
    m_port->setObjectName(QStringLiteral("SpinPgPort"));
    // Port 0 cannot be entered. The range also lifts the spin box from its initial 0 to 1, before
    // any signal is connected.
    m_port->setRange(1, 65535);
    m_sslMode->setObjectName(QStringLiteral("ComboPgSslMode"));
    // libpq's own names, which its documentation explains.
    m_sslMode->addItems({QStringLiteral("disable"), QStringLiteral("allow"),
                         QStringLiteral("prefer"), QStringLiteral("require"),
                         QStringLiteral("verify-ca"), QStringLiteral("verify-full")});
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("Kept in the desktop keyring, never in the settings"));

    auto *form = new QFormLayout(this);
    form->addRow(WidgetFactory::label("LabelPgHost", QStringLiteral("Host"), this), m_host);
    form->addRow(WidgetFactory::label("LabelPgPort", QStringLiteral("Port"), this), m_port);
    form->addRow(WidgetFactory::label("LabelPgDatabase", QStringLiteral("Database"), this),
                 m_database);
    form->addRow(WidgetFactory::label("LabelPgUser", QStringLiteral("User"), this), m_user);
    form->addRow(WidgetFactory::label("LabelPgSslMode", QStringLiteral("SSL mode"), this),
                 m_sslMode);
    form->addRow(WidgetFactory::label("LabelPgPassword", QStringLiteral("Password"), this),
                 m_password);

    // Connected only after the widgets are set up, since filling the combo box would otherwise
    // write its first entry over the stored mode. Settings follow each keystroke, but the keyring
    // is asked only when editing ends, by Enter or loss of focus.
    for (QLineEdit *edit : {m_host, m_database, m_user}) {
        connect(edit, &QLineEdit::textChanged, this, &PostgresConnectionBox::fieldsChanged);
        connect(edit, &QLineEdit::editingFinished, this, &PostgresConnectionBox::lookUpPassword);
    }
    connect(m_port, &QSpinBox::valueChanged, this, &PostgresConnectionBox::fieldsChanged);
    connect(m_sslMode, &QComboBox::currentTextChanged, this, &PostgresConnectionBox::fieldsChanged);
}

void PostgresConnectionBox::restoreFromSettings()
{
    // A copy is needed because each setter below can trigger fieldsChanged(), which writes all
    // fields back. Setting the host while the port box still shows 1 would put 1 into
    // m_settings.PgPort, and a stored 5432 would be lost before it was read.
    const AppSettings stored = m_settings;
    m_host->setText(stored.PgHost);
    m_port->setValue(stored.PgPort);
    m_database->setText(stored.PgDatabase);
    m_user->setText(stored.PgUser);
    const int mode = m_sslMode->findText(stored.PgSslMode);
    // The match is exact and case-sensitive, so an unknown mode, or "Require" for "require", falls
    // back to "prefer".
    m_sslMode->setCurrentIndex(mode >= 0 ? mode : m_sslMode->findText(QStringLiteral("prefer")));
    // Widgets stay silent when a value does not change, so this call makes sure the settings match
    // the fields, including a mode that fell back.
    fieldsChanged();
    // setText() does not emit editingFinished, so the lookup has to be started here.
    lookUpPassword();
}

void PostgresConnectionBox::fieldsChanged()
{
    m_settings.PgHost = m_host->text();
    m_settings.PgPort = m_port->value();
    m_settings.PgDatabase = m_database->text();
    m_settings.PgUser = m_user->text();
    m_settings.PgSslMode = m_sslMode->currentText();
}

QString PostgresConnectionBox::account() const
{
    // The connection without SSL mode: one password per user, server and database.
    return PostgresTarget::fromFields(
               {m_host->text(), m_port->value(), m_database->text(), m_user->text(), {}})
        .displayText();
}

void PostgresConnectionBox::lookUpPassword()
{
    // Without user or database the key is incomplete. An empty host is let through.
    if (m_user->text().isEmpty() || m_database->text().isEmpty())
        return;
    // Kept by value for the comparison in the callback. If the database changes from "sales" to
    // "stock" before the answer comes, the keys differ and the password for "sales" is dropped.
    const QString asked = account();
    m_keyring->read(asked, [this, asked](const QString &password) {
        // The fields may have changed meanwhile; a password typed meanwhile stays.
        if (account() == asked && m_password->text().isEmpty())
            m_password->setText(password);
    });
}

QString PostgresConnectionBox::password() const
{
    return m_password->text();
}

void PostgresConnectionBox::rememberPassword()
{
    // An empty field stores nothing, so an entry already in the keyring is not replaced by a blank
    // one.
    if (!m_password->text().isEmpty())
        m_keyring->store(account(), m_password->text());
}
