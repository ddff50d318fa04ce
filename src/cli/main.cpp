#include "CommandDispatcher.h"
#include "ShowCommand.h"

#include <cstdio>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvix"));

    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<ShowCommand>());

    QTextStream out(stdout);
    QTextStream err(stderr);
    return dispatcher.run(app.arguments().mid(1), CliCommand::Streams{out, err});
}
