#pragma once

#include "mail/MessageLoadError.h"

#include <QList>
#include <QString>

// How a parsing run ended. In every case the grid holds the columns and the rows made so far.
struct ParsingOutcome {
    enum class Status {
        Completed,   // every file was taken in turn (see `skipped` for those not read)
        Stopped,     // mayContinue() said no before a file
        Failed,      // a template could not be read; `error` was shown
        NothingToDo, // the checked templates gave no line: only the fixed columns were made
    };
    Status status = Status::Completed;
    QString error; // the text shown for Failed: names the file and the cause
    // The message files that could not be read (gone, no access), in file order. The run went on
    // without them, and they have no row; the caller lists them (ParsingNotes::skippedFiles).
    QList<MessageLoadError> skipped;

    bool operator==(const ParsingOutcome &) const = default;
};
