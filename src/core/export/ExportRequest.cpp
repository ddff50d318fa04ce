#include "ExportRequest.h"

#include "settings/AppSettings.h"

#include <QFileInfo>

ExportRequest ExportRequest::fromSettings(const AppSettings &settings)
{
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
    request.format = format.isEmpty() ? file.suffix().toLower() : format;
    request.target = OutputTarget::fromFile(filePath);
    request.folderToCreate = file.absolutePath();
    return request;
}
