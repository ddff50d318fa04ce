#pragma once

#include "mail/mailbox/MailboxProblem.h"
#include "mail/MessageLoadError.h"

#include <algorithm>
#include <QList>
#include <QString>

// How a parsing run ended. In every case the grid holds the columns and the rows made so far.
struct ParsingOutcome {
    enum class Status {
        Completed,   // every entry was taken in turn (see `skipped` for what was not read)
        Stopped,     // mayContinue() said no before a message
        Failed,      // a template could not be read; `error` was shown
        NothingToDo, // the checked templates gave no line: only the fixed columns were made
    };
    Status status = Status::Completed;
    QString error; // the text shown for Failed: names the file and the cause
    // The message files and messages of mailboxes that could not be read (gone, no access), in
    // order: a message of an mbox as "PATH#<n>", any other by its file's path, a mailbox that could
    // not be opened or listed by its own path. The run went on without them, and they have no row.
    QList<MessageLoadError> skipped;
    // What else was wrong with mailboxes, in order: one that is empty or is none, a last message
    // cut short (it has its row), a read that stopped in the middle (the rest has no row).
    QList<MailboxProblem> mailboxProblems;

    // Whether a message may be missing from the grid: something was skipped, or a mailbox was not
    // read to its end.
    bool lostMessages() const
    {
        return !skipped.isEmpty() ||
               std::any_of(mailboxProblems.begin(), mailboxProblems.end(),
                           [](const MailboxProblem &problem) { return problem.losesMessages(); });
    }

    bool operator==(const ParsingOutcome &) const = default;
};
