#pragma once

#include <functional>
#include <QString>

class Prompter;
class ResultGrid;
class MessageTranslator;

// What the export run hands a writer for one export.
struct ExportJob {
    const ResultGrid &grid; // at least one column and one row; not changed during the export
    QString outputPath;
    Prompter &prompter;
    const MessageTranslator &translator;
    // The path of the time-stamped backup copy of the output file, named after the moment of the
    // call (OutputTarget::backupPath). A writer copies an existing output file there once it is
    // sure to write (BackupCopy: never over a file or through a link; a taken name gets a
    // number); a failed copy is not an error. Empty: no backup is taken.
    std::function<QString()> backupPath;
    // Reports that the unit of work of grid row `row` (counted from 0) is finished; may be empty.
    std::function<void(int row)> rowDone;
    // Called now and then while the writer waits for something outside the program (another
    // program holding the orders database), so that a window stays live meanwhile; may be empty.
    std::function<void()> waiting;
};
