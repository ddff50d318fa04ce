/*
 * Starts the command-line program: it loads the reseller data, registers the commands with a
 * dispatcher and returns the dispatcher's result as the exit code. The commands refer to the
 * loaded data, which is declared before the dispatcher and therefore destroyed after it.
 */
#include "CheckCommand.h"
#include "CommandDispatcher.h"
#include "lang/LanguageFileReader.h"
#include "ParseCommand.h"
#include "resellers/ResellerDataLoader.h"
#include "ShowCommand.h"

#include <csignal>
#include <cstdio>
#include <QCoreApplication>
#include <QTextStream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Output into a pipe whose reader has gone fails with an error the commands report, instead
    // of ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvix"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const LanguageFileReader translator;
    const ResellerDataLoader::Result resellers =
        ResellerDataLoader::forThisProgram(translator).load();
    // A loading problem is only reported; the commands still run with the data that load()
    // returned.
    if (!resellers.problem.isEmpty())
        err << "quorvix-cli: " << resellers.problem << "\n";

    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<ShowCommand>(resellers.data));
    dispatcher.add(std::make_unique<ParseCommand>(resellers.data, isatty(STDERR_FILENO) == 1));
    dispatcher.add(std::make_unique<CheckCommand>(resellers.data));
    // mid(1) drops the program's own name.
    return dispatcher.run(app.arguments().mid(1), CliCommand::Streams{out, err});
}
