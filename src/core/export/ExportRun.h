#pragma once

#include "export/orders/RecordCounts.h"

#include <functional>
#include <optional>
#include <QDateTime>

class ExportHost;
class ExportWriterRegistry;
class Prompter;
class ResultGrid;
class MessageTranslator;
struct ExportJob;
struct ExportRequest;

// The export run: makes the output folder, refuses an empty grid, hands the grid to the writer
// of the requested format (which takes the time-stamped backup of an existing output file
// first), shows progress, reports a failure, and at the end may offer to open the output folder.
// It needs no window: prompts go through the Prompter, progress and opening the folder through
// the ExportHost; when no program can open the folder, the user is told its path. The progress
// display is hidden at the end of every run that showed it, failed ones included. One run at a
// time: a run started while another runs (from the window's input
// handled during progress) is refused.
class ExportRun {
public:
    enum class Outcome {
        Completed,      // written, or nothing to write for an unknown format
        EmptyGrid,      // refused: the grid has no column or no row; the user was told
        NotWritten,     // the writer wrote nothing and said why (or the user declined)
        Failed,         // the error was shown; the previous output file is whole
        AlreadyRunning, // refused without a word: another run of this object is under way
    };

    struct Services {
        Prompter &prompter;
        const MessageTranslator &translator;
        ExportHost &host;
        const ExportWriterRegistry &writers;
        // The moment a backup is taken (its name carries it); empty: the current local time.
        std::function<QDateTime()> clock;
    };

    explicit ExportRun(Services services);

    Outcome run(const ResultGrid &grid, const ExportRequest &request);
    bool isRunning() const { return m_running; }
    // What the last run's writer did with the grid's rows, for a format that appends records
    // (the orders database): set when the database keeps rows of the export, also when an error
    // ended it (the records added before the error stay); empty otherwise, a failed commit
    // included. The host heard the same through ExportHost::recordsCounted().
    const std::optional<RecordCounts> &recordCounts() const { return m_records; }

private:
    // Sets `*error` when the outcome is Failed.
    Outcome writeGrid(const ResultGrid &grid, const ExportRequest &request, QString *error);
    void offerToOpenFolder(const ExportRequest &request);
    QDateTime now() const;
    QString translate(const char *text) const;

    Services m_services;
    bool m_running = false;
    std::optional<RecordCounts> m_records;
};
