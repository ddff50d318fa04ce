#pragma once

#include "mail/imap/ImapSources.h"
#include "mail/imap/ImapUrl.h"

#include <QDialog>

class ImapAccounts;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

// "Add Mailbox ...": a folder on an IMAP server as an input entry. Server, port, security, user
// name and password; "List Folders" asks the server for its folders to pick from (the folder can
// also be typed); "Only new messages" and an optional "since" date. OK is possible once server,
// user name and folder are given.
class MailboxDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormMailbox")

public:
    // `accounts` and `prompter` outlive the dialog.
    MailboxDialog(ImapAccounts &accounts, Prompter &prompter, QWidget *owner);

    // The folder's URL as the fields give it; nothing while one is missing.
    std::optional<ImapUrl> url() const;
    QString password() const;
    ImapSources::Options options() const;

public Q_SLOTS:
    void ListFoldersBtnClick();

private:
    void securityChanged(int index);
    void updateOk();

    ImapAccounts &m_accounts;
    Prompter &m_prompter;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QComboBox *m_security;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QComboBox *m_folder;
    QCheckBox *m_newOnly;
    QCheckBox *m_sinceCheck;
    QDateEdit *m_since;
    QPushButton *m_ok;
};
