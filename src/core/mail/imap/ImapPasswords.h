#pragma once

#include "ImapUrl.h"

#include <optional>
#include <QString>

class MessageTranslator;

// Where the password of an IMAP account comes from: the desktop keyring, the environment or a
// prompt, as each front end decides. Never the settings file or a command line.
class ImapPasswords {
public:
    virtual ~ImapPasswords() = default;
    // The password of `url`'s account (ImapUrl::account()); nothing when there is none.
    virtual std::optional<QString> password(const ImapUrl &url) = 0;
    // Where the user can give the password that password() did not find, as a sentence
    // (translated); empty when there is nothing to tell.
    virtual QString whereToGive(const ImapUrl &url, const MessageTranslator &translator) const;

    // The problem of a folder of `url`'s account when password() found none: "No password is
    // known for ACCOUNT.", then whereToGive().
    QString missing(const ImapUrl &url, const MessageTranslator &translator) const;
};
