#include "InfoOptions.h"
#include "MainWindow.h"
#include "QtPrompter.h"
#include "resellers/ResellerDataLoader.h"
#include "settings/QSettingsBackend.h"

#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QIcon>
#include <QTextStream>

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
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    if (const std::optional<int> status = InfoOptions::answer(arguments, out))
        return *status;
    if (!hasDisplay()) {
        std::fputs("Quorvix needs a graphical display; start it from a desktop session or "
                   "under xvfb-run.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QApplication::setApplicationName(QStringLiteral("Quorvix"));
    // The menu entry quorvix.desktop and its icon from the icon theme: what the desktop shows
    // for the window once the program is installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvix")));

    QSettingsBackend machineSettings(QSettings::SystemScope);
    QSettingsBackend userSettings(QSettings::UserScope);
    QtPrompter prompter;
    ResellerData resellers;
    MainWindow::Services services{machineSettings, userSettings, prompter, app.arguments().mid(1)};
    services.resellers = &resellers;
    MainWindow window(services);
    prompter.setParentWindow(&window);
    prompter.setTranslator(&window.langChanger());
    prompter.setDialogTranslator(&window);
    window.show();
    // Read once the window speaks the stored language, so that a problem is told in it.
    ResellerDataLoader::Result loaded =
        ResellerDataLoader::forThisProgram(window.langChanger()).load();
    resellers = std::move(loaded.data);
    if (!loaded.problem.isEmpty())
        prompter.showMessage(loaded.problem);
    return app.exec();
}
