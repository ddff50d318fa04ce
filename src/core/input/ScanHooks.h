#pragma once

#include <functional>
#include <QString>

// How a long input operation reports to whoever shows it. Every hook may be left empty.
struct ScanHooks {
    // The progress position, 0 to 100.
    std::function<void(int position)> progress;
    // The folder being read (with its trailing separator); an empty text when a listing ends.
    std::function<void(const QString &folder)> showFolder;
    // Called after every item: the window processes its pending events here.
    std::function<void()> idle;

    void reportProgress(int position) const
    {
        if (progress)
            progress(position);
    }
    void reportFolder(const QString &folder) const
    {
        if (showFolder)
            showFolder(folder);
    }
    void yield() const
    {
        if (idle)
            idle();
    }
};
