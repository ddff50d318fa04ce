#pragma once

#include "mail/imap/ImapPasswords.h"

// The password of an IMAP account for quorvix-cli, from the first place that has it: the
// desktop keyring (the entry the window stores, service "Quorvix", the account's URL), the
// environment variable QUORVIX_IMAP_PASSWORD, then a question on the terminal with the typed
// characters not shown. Never from the command line; never written anywhere.
class CliPasswords : public ImapPasswords {
public:
    static constexpr const char *kVariable = "QUORVIX_IMAP_PASSWORD";

    std::optional<QString> password(const ImapUrl &url) override;
    // The three places, and that the terminal was not there to ask.
    QString whereToGive(const ImapUrl &url, const MessageTranslator &translator) const override;

    // The keyring's password of `account`; nothing when it has none or gives no answer within
    // a few seconds.
    static std::optional<QString> fromKeyring(const QString &account);
    // Asks on the controlling terminal without echo; nothing without a terminal.
    static std::optional<QString> fromTerminal(const QString &account);
};
