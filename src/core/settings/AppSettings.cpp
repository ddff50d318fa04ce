/*
 * Builds the initial settings: the default language, and the home folder for every path set here.
 */
#include "AppSettings.h"

#include "common/AppInfo.h"

AppSettings AppSettings::defaults()
{
    AppSettings settings;
    const QString home = AppInfo::homeFolder();
    settings.Language = settings.DefaultLanguage;
    settings.AddFolderPath = home;
    settings.AddFilePath = home;
    settings.AddTemplatePath = home;
    settings.Path = home;
    return settings;
}
