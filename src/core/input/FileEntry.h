#pragma once

#include "PathText.h"

#include <QString>

// One entry of the input file list: the file's name and its folder, which ends with a separator
// exactly as the path was given or found. The full path is the two joined with nothing between.
struct FileEntry {
    QString name;
    QString folder;

    QString fullPath() const { return folder + name; }

    // Cuts an already trimmed path after its last separator.
    static FileEntry fromPath(const QString &path)
    {
        const qsizetype start = PathText::nameStart(path);
        return {path.sliced(start), path.first(start)};
    }
};
