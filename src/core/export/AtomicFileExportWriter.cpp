/*
 * Checks that the job can be written, then runs the format's writer inside AtomicFile::save(). The
 * checks go from the folder to the target file to the grid, and the first objection ends the run
 * as Failed before a backup path is even asked for. Each refusal found here is worded by
 * failure(), while an error from the save itself is passed on unchanged.
 */
#include "AtomicFileExportWriter.h"

#include "common/AtomicFile.h"
#include "common/BackupCopy.h"
#include "common/OutputFileCheck.h"
#include "ExportJob.h"
#include "GridStreamWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The folder of `path` when it is missing (the run could not make it), otherwise nothing.
QString missingFolder(const QString &path)
{
    // absolutePath() resolves a bare name such as "out.csv" against the current directory, so that
    // directory is the one tested.
    const QString folder = QFileInfo(path).absolutePath();
    return QFileInfo(folder).isDir() ? QString() : folder;
}

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot write the file \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}
} // namespace

AtomicFileExportWriter::AtomicFileExportWriter(std::unique_ptr<GridStreamWriter> format)
    : m_format(std::move(format))
{
}

// Defined here because unique_ptr needs the complete GridStreamWriter to delete it, and the header
// only declares that class.
AtomicFileExportWriter::~AtomicFileExportWriter() = default;

ExportWriter::Result AtomicFileExportWriter::write(const ExportJob &job)
{
    if (const QString folder = missingFolder(job.outputPath); !folder.isEmpty()) {
        return Result::failed(
            failure(job.outputPath, QStringLiteral("the folder \"%1\" does not exist")
                                        .arg(QDir::toNativeSeparators(folder))));
    }
    // Refused targets are left alone: no backup is taken of a file that is not going to change.
    if (QString cause = OutputFileCheck::notRegularFile(job.outputPath); !cause.isEmpty())
        return Result::failed(failure(job.outputPath, cause));
    if (OutputFileCheck::isReadOnly(job.outputPath))
        return Result::failed(failure(job.outputPath, QStringLiteral("the file is read-only")));
    if (QString cause = m_format->refusal(job.grid); !cause.isEmpty())
        return Result::failed(failure(job.outputPath, cause));
    if (job.backupPath)
        BackupCopy::make(job.outputPath, job.backupPath());
    // The format reports success as an empty text, which the callback turns into the true that
    // lets the save go on.
    const QString error =
        AtomicFile::save(job.outputPath, [this, &job](QIODevice &device, QString *cause) {
            *cause = m_format->write(job.grid, device, job.rowDone);
            return cause->isEmpty();
        });
    return error.isEmpty() ? Result::written() : Result::failed(error);
}
