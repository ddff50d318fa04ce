#include "AtomicFileExportWriter.h"

#include "common/AtomicFile.h"
#include "common/BackupCopy.h"
#include "ExportJob.h"
#include "GridStreamWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The folder of `path` when it is missing (the run could not make it), otherwise nothing.
QString missingFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return QFileInfo(folder).isDir() ? QString() : folder;
}

// A file whose owner may not write it is read-only to the program, whoever runs it: a
// privileged user could replace it, but the user marked it as not to be changed.
bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.permission(QFileDevice::WriteOwner);
}
} // namespace

AtomicFileExportWriter::AtomicFileExportWriter(std::unique_ptr<GridStreamWriter> format)
    : m_format(std::move(format))
{
}

AtomicFileExportWriter::~AtomicFileExportWriter() = default;

ExportWriter::Result AtomicFileExportWriter::write(const ExportJob &job)
{
    if (const QString folder = missingFolder(job.outputPath); !folder.isEmpty()) {
        return Result::failed(
            QStringLiteral("Cannot write the file \"%1\": the folder \"%2\" does not exist")
                .arg(QDir::toNativeSeparators(job.outputPath), QDir::toNativeSeparators(folder)));
    }
    if (job.backupPath)
        BackupCopy::make(job.outputPath, job.backupPath());
    const QString error =
        AtomicFile::save(job.outputPath, [this, &job](QIODevice &device, QString *cause) {
            *cause = isReadOnly(job.outputPath) ? QStringLiteral("the file is read-only")
                                                : m_format->write(job.grid, device, job.rowDone);
            return cause->isEmpty();
        });
    return error.isEmpty() ? Result::written() : Result::failed(error);
}
