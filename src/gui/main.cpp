#include "QtPrompter.h"
#include "TQuorvix_Form1.h"
#include "lang/TLangChanger.h"
#include "parsing/ResellerDataLoader.h"
#include "settings/QSettingsBackend.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
// Qt aborts when it finds no display; say so plainly instead.
bool hasDisplay()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("Quorvix needs a graphical display; start it from a desktop session or "
                   "under xvfb-run.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QApplication::setApplicationName(QStringLiteral("Quorvix"));

    QSettingsBackend machineSettings(QSettings::SystemScope);
    QSettingsBackend userSettings(QSettings::UserScope);
    QtPrompter prompter;
    // The reseller tables are read once, before the window exists and so before any language is
    // chosen: a problem with them is reported in English.
    const TLangChanger untranslated;
    ResellerDataLoader::Result resellers = ResellerDataLoader::forThisProgram(untranslated).load();
    TQuorvix_Form1 window({machineSettings, userSettings, prompter, app.arguments().mid(1),
                           AppInfo::dataFolders(), std::move(resellers.data)});
    prompter.setParentWindow(&window);
    prompter.setTranslator(&window.langChanger());
    prompter.setDialogTranslator(&window);
    window.show();
    if (!resellers.problem.isEmpty())
        prompter.showMessage(resellers.problem);
    return app.exec();
}
