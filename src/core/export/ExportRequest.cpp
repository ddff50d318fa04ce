#include "ExportRequest.h"

#include "settings/TAppSettings.h"

ExportRequest ExportRequest::fromSettings(const TAppSettings &settings)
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
