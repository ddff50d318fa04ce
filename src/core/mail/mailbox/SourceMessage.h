#pragma once

#include "input/EntryKind.h"
#include "mail/LoadWorkspace.h"
#include "mail/MessageLoadResult.h"
#include "MailboxProblem.h"

#include <optional>
#include <QByteArray>
#include <QString>

// One message of an input entry, found but not yet read: where its bytes are, what its row is
// called and a problem found with it. Small, so that a run holds one for every message in flight
// and a chooser one for every message of a list. A message file is one message; a mailbox gives
// one per message (MessageSequence).
struct SourceMessage {
    EntryKind kind = EntryKind::MessageFile; // of the entry it comes from
    // The "File Name" cell of its row: the file's name for a message file or a Maildir message,
    // "<mailbox name>#<n>" for the n-th message of an mbox, "<folder>;UID=<uid>" for a message
    // of an IMAP folder.
    QString caption;
    // The file that holds its bytes: the message file, the mbox file, or the Maildir message;
    // the entry's URL for a message of an IMAP folder (the folder's, or the message's location).
    QString path;
    // Of a message of an mbox: where its bytes are in the file (no separator line, no empty line
    // the mailbox put after it).
    qint64 offset = 0;
    qint64 length = 0;
    // Of a message of a mailbox: the mailbox's path, as the file list gives it, and the message's
    // number in it, from 1 (for an IMAP folder: the folder's URL as the entry gives it, without a
    // ";UID=", and the message's UID). Empty and 0 for a message file.
    QString mailbox;
    qsizetype number = 0;
    // Of a message of an IMAP folder: its bytes, fetched with others in one request (implicitly
    // shared, so copies of the item cost nothing). Empty for every other kind.
    QByteArray bytes;
    // A problem to report with this message, or in its place.
    std::optional<MailboxProblem> problem;
    // False for an item that only reports `problem` (an empty mailbox, a file that is no
    // mailbox, one that could not be read): nothing to load and no row.
    bool readable = true;

    bool inMailbox() const { return !mailbox.isEmpty(); }

    // The problem of this message of a mailbox when load() failed for `reason`.
    MailboxProblem unreadable(const QString &reason) const
    {
        return {MailboxProblem::Kind::Unreadable, mailbox, number, reason};
    }

    // An item of a mailbox of `kind` that only reports `problem`.
    static SourceMessage problemOnly(EntryKind kind, const MailboxProblem &problem);

    // Where a user finds the message again: "PATH#<n>" for a message of an mbox,
    // "URL;UID=<uid>" for a message of an IMAP folder, the file's path otherwise.
    QString location() const;

    // Reads the message's bytes as a stand-alone file would hold them (for an mbox: ">From "
    // quoting undone) and loads them: a message of a mailbox as an Internet message file (.eml),
    // a message file as MessageLoader::load() does. A Maildir message that a mail program has
    // renamed meanwhile (its flags changed, or it went from new to cur) is found under its new
    // name. A message of an IMAP folder loads from the bytes it carries. An error names the file,
    // or the mailbox for a message of an mbox. Safe to call from
    // several threads at once.
    MessageLoadResult load() const;
    // The same with the caller's workspace (one per thread).
    MessageLoadResult load(LoadWorkspace &workspace) const;

    bool operator==(const SourceMessage &) const = default;
};
