/*
 * Builds the form for one IMAP folder and turns its fields into a URL, a password and run options.
 * Most of it hangs on url(): OK is enabled only while it gives a value, and the folder listing
 * uses the same value to ask the server through the accounts object. The dialog keeps no copy of
 * the input; url(), password() and options() read the fields anew at each call.
 */
#include "MailboxDialog.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "ImapAccounts.h"
#include "WidgetFactory.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so that the constructor's initialisers can create and name a
// field in one expression.
template <typename Widget> Widget *named(Widget *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// The security choices in the order of the list.
const ImapUrl::Security kSecurity[] = {ImapUrl::Security::Tls, ImapUrl::Security::StartTls,
                                       ImapUrl::Security::None};

} // namespace

MailboxDialog::MailboxDialog(ImapAccounts &accounts, Prompter &prompter, QWidget *owner)
    : QDialog(owner), m_accounts(accounts), m_prompter(prompter),
      m_server(named(new QLineEdit(this), "ServerEdit")),
      m_port(named(new QSpinBox(this), "PortSpin")),
      m_security(named(new QComboBox(this), "SecurityCombo")),
      m_user(named(new QLineEdit(this), "UserEdit")),
      m_password(named(new QLineEdit(this), "PasswordEdit")),
      m_folder(named(new QComboBox(this), "FolderCombo")),
      m_newOnly(named(new QCheckBox(QStringLiteral("Only new messages"), this), "NewOnlyCheck")),
      m_sinceCheck(named(new QCheckBox(QStringLiteral("Only messages since"), this), "SinceCheck")),
      m_since(named(new QDateEdit(QDate::currentDate(), this), "SinceDate"))
{
    setObjectName(QStringLiteral("FormMailbox"));
    setWindowTitle(QStringLiteral("Add Mailbox"));
    WidgetFactory::setWindowFont(this);

    m_port->setRange(1, 65535);
    // Fits SSL/TLS, the first security choice and so the one selected at the start.
    m_port->setValue(993);
    const MessageTranslator &translator = accounts.translator();
    // The order must match kSecurity, which is read with this list's index.
    m_security->addItems({QStringLiteral("SSL/TLS"), QStringLiteral("STARTTLS"),
                          translator.translate(QStringLiteral("None (this computer only)"))});
    m_password->setEchoMode(QLineEdit::Password);
    // A folder can be typed without asking the server for its list first.
    m_folder->setEditable(true);
    m_folder->setEditText(QStringLiteral("INBOX"));
    // Room for a folder path such as "Orders/Resellers/2026".
    m_folder->setMinimumContentsLength(28);
    m_folder->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_since->setCalendarPopup(true);
    m_since->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Matches the unticked check box; from then on its toggled signal keeps the two in step.
    m_since->setEnabled(false);
    m_newOnly->setChecked(true);

    auto *listButton =
        WidgetFactory::button("ListFoldersBtn", QStringLiteral("List Folders"), this);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(listButton);
    auto *sinceRow = new QHBoxLayout;
    sinceRow->addWidget(m_sinceCheck);
    sinceRow->addWidget(m_since, 1);

    auto *form = new QFormLayout;
    // For a field that shares its row with a button, `fieldRow` is what goes into the form, while
    // the label's buddy is still the field itself.
    const auto row = [this, form](const char *objectName, const QString &text, QWidget *field,
                                  QLayout *fieldRow = nullptr) {
        QLabel *label = WidgetFactory::label(objectName, text, this);
        label->setBuddy(field); // makes the "&" of its text the field's shortcut
        if (fieldRow)
            form->addRow(label, fieldRow);
        else
            form->addRow(label, field);
    };
    row("LabelServer", QStringLiteral("Server:"), m_server);
    row("LabelPort", QStringLiteral("Port:"), m_port);
    row("LabelSecurity", QStringLiteral("Security:"), m_security);
    row("LabelUser", QStringLiteral("User name:"), m_user);
    row("LabelPassword", QStringLiteral("Password:"), m_password);
    row("LabelFolder", QStringLiteral("Folder:"), m_folder, folderRow);

    auto *buttons =
        named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
              "MailboxButtons");
    // Has to be set before the first updateOk(), which uses it.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_newOnly);
    layout->addLayout(sinceRow);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(listButton, &QPushButton::clicked, this, &MailboxDialog::ListFoldersBtnClick);
    // Connected after the list is filled, because adding the first item already changes the
    // current index.
    connect(m_security, &QComboBox::currentIndexChanged, this, &MailboxDialog::securityChanged);
    connect(m_sinceCheck, &QCheckBox::toggled, m_since, &QWidget::setEnabled);
    connect(m_server, &QLineEdit::textChanged, this, &MailboxDialog::updateOk);
    connect(m_user, &QLineEdit::textChanged, this, &MailboxDialog::updateOk);
    connect(m_folder, &QComboBox::editTextChanged, this, &MailboxDialog::updateOk);
    // The server and user fields are still empty, so OK starts disabled.
    updateOk();
}

void MailboxDialog::securityChanged(int index)
{
    // The port follows the security while it is a default one.
    const int port = m_port->value();
    // Choosing STARTTLS turns 993 into 143, and going back to SSL/TLS restores 993. A port of the
    // user's own, such as 1993, stays as it is.
    if (port == 993 || port == 143)
        m_port->setValue(kSecurity[index] == ImapUrl::Security::Tls ? 993 : 143);
}

void MailboxDialog::updateOk()
{
    m_ok->setEnabled(url().has_value());
}

// Gives no value while the server, user or folder is empty; the fields are trimmed first, so
// spaces alone count as empty.
std::optional<ImapUrl> MailboxDialog::url() const
{
    const QString server = m_server->text().trimmed();
    const QString user = m_user->text().trimmed();
    const QString folder = m_folder->currentText().trimmed();
    if (server.isEmpty() || user.isEmpty() || folder.isEmpty())
        return std::nullopt;
    // An index of -1, when nothing is selected, is read as the first choice, SSL/TLS.
    ImapUrl::Security security = kSecurity[std::max(0, m_security->currentIndex())];
    // Without TLS only to this computer: anything else goes through STARTTLS.
    if (security == ImapUrl::Security::None && !ImapUrl::isLoopback(server))
        security = ImapUrl::Security::StartTls;
    // The URL can differ from what the form shows: with "None" chosen and a remote server it says
    // STARTTLS, while the list still shows "None" and the port is left alone.
    return ImapUrl::of(security, user, server, m_port->value(), folder);
}

QString MailboxDialog::password() const
{
    // Not trimmed, unlike the other fields, since spaces can be part of a password.
    return m_password->text();
}

ImapSources::Options MailboxDialog::options() const
{
    // A null date stands for no date limit; the date in the disabled field is not passed on.
    return {m_newOnly->isChecked(), m_sinceCheck->isChecked() ? m_since->date() : QDate()};
}

void MailboxDialog::ListFoldersBtnClick()
{
    // The same condition as for OK, so the folder field must hold some text even though the list
    // is about to be fetched.
    const std::optional<ImapUrl> folderUrl = url();
    if (!folderUrl)
        return;
    QStringList folders;
    // After an error the folder list and the typed folder stay as they were.
    if (const QString error = m_accounts.listFolders(*folderUrl, password(), m_prompter, folders);
        !error.isEmpty()) {
        m_prompter.showError(error);
        return;
    }
    // Taken before clear(), which also empties the edit text.
    const QString typed = m_folder->currentText();
    // INBOX first, the others in the order of their names.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        // IMAP treats the name INBOX without regard to case, so "inbox" leads too: "Sent",
        // "inbox", "Archive" become "inbox", "Archive", "Sent".
        const bool aInbox = a.compare(QLatin1String("INBOX"), Qt::CaseInsensitive) == 0;
        const bool bInbox = b.compare(QLatin1String("INBOX"), Qt::CaseInsensitive) == 0;
        if (aInbox != bInbox)
            return aInbox;
        return QString::localeAwareCompare(a, b) < 0;
    });
    m_folder->clear();
    m_folder->addItems(folders);
    // Set last, because adding items to the empty list puts the first one into the field. A typed
    // folder stays if the server has it under exactly that spelling, or if no folders came back.
    // Otherwise the first one replaces it: "Order" becomes "INBOX" when the list holds "INBOX" and
    // "Orders".
    m_folder->setEditText(folders.contains(typed) || folders.isEmpty() ? typed : folders.first());
}
