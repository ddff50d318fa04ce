#pragma once

#include <QString>
#include <QtGlobal>

// Something wrong with a mailbox or with one of its messages, found while its messages were
// looked for or read. The parsing run goes on with the other messages and reports every problem
// once it ends.
struct MailboxProblem {
    enum class Kind {
        NotAMailbox, // named like an mbox file, but it does not begin with a "From " line
        Empty,       // holds no message
        CutShort,    // the last message stops in the middle of a line; it is parsed as it is
        Unreadable,  // the mailbox, or the message `number`, could not be read: it is skipped
        ReadStopped, // reading the mailbox failed after message `number`: the rest is lost
    };

    Kind kind = Kind::Unreadable;
    QString mailbox;      // the mailbox's path, as the file list gives it
    qsizetype number = 0; // the message concerned, from 1; 0 for the mailbox as a whole
    QString reason;       // the system's text, for Unreadable and ReadStopped

    // Whether messages were lost: the mailbox or a message of it gave no row.
    bool losesMessages() const
    {
        return kind == Kind::NotAMailbox || kind == Kind::Unreadable || kind == Kind::ReadStopped;
    }

    bool operator==(const MailboxProblem &) const = default;
};
