#pragma once

#include "ImapUrl.h"

#include <optional>
#include <QString>

// Where the password of an IMAP account comes from: the desktop keyring, the environment or a
// prompt, as each front end decides. Never the settings file or a command line.
class ImapPasswords {
public:
    virtual ~ImapPasswords() = default;
    // The password of `url`'s account (ImapUrl::account()); nothing when there is none.
    virtual std::optional<QString> password(const ImapUrl &url) = 0;
};
