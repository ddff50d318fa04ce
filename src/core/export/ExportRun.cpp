/*
 * Takes one export from request to outcome. run() guards against a nested start, prepares the
 * folder, checks the grid and brackets writeGrid() with the progress display. writeGrid() connects
 * the writer to progress, clock and prompts through an ExportJob, then turns its result into an
 * Outcome. Only a completed run can lead to the question about opening the folder.
 */
#include "ExportRun.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "ExportHost.h"
#include "ExportJob.h"
#include "ExportProgress.h"
#include "ExportRequest.h"
#include "ExportWriter.h"
#include "ExportWriterRegistry.h"
#include "grid/ResultGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

ExportRun::ExportRun(Services services) : m_services(std::move(services)) {}

QString ExportRun::translate(const char *text) const
{
    return m_services.translator.translate(QString::fromLatin1(text));
}

QDateTime ExportRun::now() const
{
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

ExportRun::Outcome ExportRun::run(const ResultGrid &grid, const ExportRequest &request)
{
    if (m_running)
        return Outcome::AlreadyRunning;
    // Restores the flag on every way out, exceptions included.
    const QScopedValueRollback<bool> running(m_running, true);
    // Comes after the guard, so a refused nested call leaves the records of the outer run alone.
    m_records.reset();

    if (!request.folderToCreate.isEmpty() && !QFileInfo(request.folderToCreate).isDir())
        QDir().mkpath(request.folderToCreate);
    // The row check also keeps the row count from being a zero divisor in
    // ExportProgress::position().
    if (grid.columnCount() < 1 || grid.rowCount() < 1) {
        m_services.prompter.showMessage(translate("List of parsing result is empty!"));
        return Outcome::EmptyGrid;
    }
    m_services.host.progressShown();
    const Outcome outcome = writeGrid(grid, request);
    if (outcome == Outcome::Failed) {
        // The progress display keeps its last position until the next operation uses it.
        return outcome;
    }
    // Hidden before the question, so the display is gone while the user answers.
    m_services.host.progressHidden();
    if (outcome == Outcome::Completed)
        offerToOpenFolder(request);
    return outcome;
}

ExportRun::Outcome ExportRun::writeGrid(const ResultGrid &grid, const ExportRequest &request)
{
    ExportWriter *writer = m_services.writers.find(request.format);
    // A format without a writer counts as completed, so the folder question may still follow.
    if (!writer)
        return Outcome::Completed;
    ExportProgress progress(m_services.host, grid.rowCount());
    // The callbacks hold references to `progress` and `request`, so a writer may call them only
    // until write() returns. The clock is read when the backup path is asked for, not here.
    const ExportJob job{
        grid,
        request.target.filePath(),
        m_services.prompter,
        m_services.translator,
        [this, &request] { return request.target.backupPath(now()); },
        [&progress](int row) { progress.rowDone(row); },
        [&progress] { progress.waiting(); },
    };
    const ExportWriter::Result result = writer->write(job);
    // Taken over before the status is looked at, so that records added before an error are
    // reported too.
    m_records = result.records;
    if (m_records)
        m_services.host.recordsCounted(*m_records);
    switch (result.status) {
    case ExportWriter::Result::Status::Written:
        return Outcome::Completed;
    case ExportWriter::Result::Status::NotWritten:
        return Outcome::NotWritten;
    case ExportWriter::Result::Status::Failed:
        break;
    }
    // Reached only by Failed; NotWritten returns above without a message from here.
    m_services.prompter.showError(result.error);
    return Outcome::Failed;
}

void ExportRun::offerToOpenFolder(const ExportRequest &request)
{
    if (!request.askToOpenFolder)
        return;
    if (m_services.prompter.askYesNo(translate("Process is completed."),
                                     translate("Would you like to open Output folder?"),
                                     Prompter::Tone::Question))
        m_services.host.openFolder(request.folderToOpen);
}
