/*
 * Fills an ExportRequest from the window's settings, a file path or a connection text. Members a
 * function leaves alone keep their defaults, and that is how a request comes to make no folder and
 * ask nothing.
 */
#include "ExportRequest.h"

#include "export/orders/PostgresTarget.h"
#include "PostgresExportWriter.h"
#include "settings/AppSettings.h"

#include <QFileInfo>

namespace {

PostgresTarget::Fields postgresFields(const AppSettings &settings)
{
    return {settings.PgHost, settings.PgPort, settings.PgDatabase, settings.PgUser,
            settings.PgSslMode};
}

} // namespace

ExportRequest ExportRequest::fromSettings(const AppSettings &settings)
{
    // Tested first because a database export ignores the folder, the file name and the completion
    // question of the settings.
    if (settings.Extension == PostgresExportWriter::format())
        return forConnection(PostgresTarget::fromFields(postgresFields(settings)).displayText());
    ExportRequest request;
    request.format = settings.Extension;
    request.target =
        OutputTarget::fromSettings(settings.Path, settings.ReportFileName, settings.Extension);
    request.folderToCreate = settings.Path;
    request.askToOpenFolder = settings.ConfCompleted;
    request.folderToOpen = settings.Path;
    return request;
}

ExportRequest ExportRequest::forFile(const QString &filePath, const QString &format)
{
    ExportRequest request;
    const QFileInfo file(filePath);
    // Only the part after the last dot counts: "a.b.CSV" gives "csv". A format passed in is not
    // lower-cased, although writer keys are compared exactly.
    request.format = format.isEmpty() ? file.suffix().toLower() : format;
    request.target = OutputTarget::fromFile(filePath);
    request.folderToCreate = file.absolutePath();
    return request;
}

ExportRequest ExportRequest::forConnection(const QString &uri)
{
    ExportRequest request;
    request.format = PostgresExportWriter::format();
    request.target = OutputTarget::forConnection(uri);
    return request;
}
