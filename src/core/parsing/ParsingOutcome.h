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
    // What could not be read (gone, no access, refused by the server), each list in order; the
    // run went on without it, and it has no row. Message files, by their path;
    QList<MessageLoadError> skipped;
    // messages of mailboxes and server folders, by their location (SourceMessage::location():
    // "PATH#<n>" for an mbox, the file of a Maildir message, "URL;UID=<uid>");
    QList<MessageLoadError> skippedMessages;
    // mailboxes and server folders that could not be opened or listed at all, by their path.
    QList<MessageLoadError> skippedMailboxes;
    // What else was wrong with mailboxes, in order: one that is empty or is none, a last message
    // cut short (it has its row), a read that stopped in the middle (the rest has no row).
    QList<MailboxProblem> mailboxProblems;

    // A run that ended before any message, with `error` for Failed.
    static ParsingOutcome ended(Status status, QString error = {})
    {
        ParsingOutcome outcome;
        outcome.status = status;
        outcome.error = std::move(error);
        return outcome;
    }

    // Whether a message may be missing from the grid: something was skipped, or a mailbox was not
    // read to its end.
    bool lostMessages() const
    {
        return !skipped.isEmpty() || !skippedMessages.isEmpty() || !skippedMailboxes.isEmpty() ||
               std::any_of(mailboxProblems.begin(), mailboxProblems.end(),
                           [](const MailboxProblem &problem) { return problem.losesMessages(); });
    }

    bool operator==(const ParsingOutcome &) const = default;
};
