#pragma once

#include <functional>
#include <QString>

class Prompter;
class ResultGrid;
class TLangChanger;

// What the export run hands a writer for one export.
struct ExportJob {
    const ResultGrid &grid; // at least one column and one row; not changed during the export
    QString outputPath;
    Prompter &prompter;
    const TLangChanger &translator;
    // Copies a file that exists at the output path to its time-stamped backup, replacing a
    // backup of that name. Returns true when a copy was made; a failed copy is not an error.
    std::function<bool()> takeBackup;
    // Reports that the unit of work of grid row `row` (counted from 0) is finished.
    std::function<void(int row)> rowDone;
};
