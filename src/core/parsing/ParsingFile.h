#pragma once

#include <QString>

// One entry of the file list a parsing run reads: where the file is and the caption of its row
// (the file's name without its folder, as the file list shows it).
struct ParsingFile {
    QString path;
    QString caption;

    bool operator==(const ParsingFile &) const = default;
};
