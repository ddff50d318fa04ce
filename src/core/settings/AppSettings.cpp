#include "AppSettings.h"

#include "common/AppInfo.h"

TAppSettings TAppSettings::defaults()
{
    TAppSettings settings;
    const QString home = AppInfo::homeFolder();
    settings.Language = settings.DefaultLanguage;
    settings.AddFolderPath = home;
    settings.AddFilePath = home;
    settings.AddTemplatePath = home;
    settings.Path = home;
    return settings;
}
