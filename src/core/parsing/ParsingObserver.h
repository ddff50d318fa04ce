#pragma once

#include <QtGlobal>

// What a parsing run tells the program that started it, always on the thread that called
// ParsingRun::run(). Every call does nothing by default.
class ParsingObserver {
public:
    virtual ~ParsingObserver() = default;

    // The rule list is not empty and the files are about to be read: a progress display is
    // shown at 0.
    virtual void filesStarting(qsizetype count) { static_cast<void>(count); }
    // The file at `index` (from 0) is loaded; `position` is trunc(index × 100 ÷ count), the share
    // of files finished before it. A window handles its pending input here.
    virtual void fileLoaded(qsizetype index, int position)
    {
        static_cast<void>(index);
        static_cast<void>(position);
    }
    // Asked before each file; false ends the run before that file (the STOP button). The rows
    // made so far stay.
    virtual bool mayContinue() { return true; }
    // Called every few milliseconds while the run waits for its worker threads, so that a window
    // can handle its pending input.
    virtual void idle() {}
};
