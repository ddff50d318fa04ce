#pragma once

#include <QString>

// How a parsing run ended. In every case the grid holds the columns and the rows made so far.
struct ParsingOutcome {
    enum class Status {
        Completed,   // every file was read (some messages of mailboxes may not: unreadMessages)
        Stopped,     // mayContinue() said no before a file
        Failed,      // a file or a template could not be read; `error` was shown
        NothingToDo, // the checked templates gave no line: only the fixed columns were made
    };
    Status status = Status::Completed;
    QString error; // the text shown for Failed: names the file and the cause
    // Mailboxes and messages of mailboxes that could not be read and gave no row; the run went
    // on without them and named them in one message at its end.
    qsizetype unreadMessages = 0;

    bool operator==(const ParsingOutcome &) const = default;
};
