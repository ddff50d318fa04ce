#pragma once

#include <QtGlobal>

// What a parsing run tells the program that started it, always on the thread that called
// ParsingRun::run(). Every call does nothing by default.
class ParsingObserver {
public:
    virtual ~ParsingObserver() = default;

    // The rule list is not empty and the `count` entries of the file list are about to be read:
    // a progress display is shown at 0.
    virtual void filesStarting(qsizetype count) { static_cast<void>(count); }
    // The message at `index` (from 0, counting the messages of every entry; a message file is
    // one) is loaded, or could not be read; `position` is the share of the entries finished before
    // it, 0 to 100: for the n-th entry (from 0) of `count`, trunc((n + f) × 100 ÷ count), f being
    // the share of a mailbox's bytes (an mbox) or messages (a Maildir) before the message, 0 for a
    // message file. A window handles its pending input here.
    virtual void fileLoaded(qsizetype index, int position)
    {
        static_cast<void>(index);
        static_cast<void>(position);
    }
    // Asked before each message; false ends the run before it (the STOP button). The rows made
    // so far stay.
    virtual bool mayContinue() { return true; }
    // Called every few milliseconds while the run waits for its worker threads, so that a window
    // can handle its pending input.
    virtual void idle() {}
};
