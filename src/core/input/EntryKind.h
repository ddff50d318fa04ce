#pragma once

#include <cstdint>

// What an entry of the input file list holds, as the parsing run reads it.
enum class EntryKind : std::uint8_t {
    MessageFile, // one message: a .eml, .msg or .txt file, or any file that is no mailbox
    Mbox,        // a mailbox file: messages one after another, each behind a "From " line
    Maildir,     // a mailbox folder: one file per message in its cur/ and new/ folders
    ImapFolder,  // a folder on an IMAP server, named by its URL (imaps://user@host/Folder)
};
