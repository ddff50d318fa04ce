#include "common/AppInfo.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

const char kUsage[] = "Usage: quorvix-cli [--help] [--version]\n"
                      "\n"
                      "Pulls named fields out of stored e-mail files with templates, without "
                      "windows.\n"
                      "\n"
                      "Options:\n"
                      "  -h, --help     Show this help and exit.\n"
                      "  -v, --version  Show the program's version and exit.\n";

int usageError(const QString &message)
{
    QTextStream err(stderr);
    err << "quorvix-cli: " << message << "\n" << "Try 'quorvix-cli --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvix"));

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-v")) {
        QTextStream(stdout) << AppInfo::titleText() << "\n";
        return 0;
    }
    return usageError(QStringLiteral("unknown command or option '%1'").arg(args.first()));
}
