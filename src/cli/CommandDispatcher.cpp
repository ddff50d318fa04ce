/*
 * Decides from the first argument alone what a call of quorvix-cli does: print the usage or the
 * version, or run the command of that name. The commands are owned here in the order they were
 * added, which is also their order in the usage text.
 */
#include "CommandDispatcher.h"

#include "CliUsage.h"
#include "common/AppInfo.h"

#include <QTextStream>

void CommandDispatcher::add(std::unique_ptr<CliCommand> command)
{
    m_commands.push_back(std::move(command));
}

const CliCommand *CommandDispatcher::find(const QString &name) const
{
    // If two commands share a name, the one added first is found. The dispatcher keeps ownership
    // of the returned command.
    for (const auto &command : m_commands) {
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

QString CommandDispatcher::usage() const
{
    QString text = QStringLiteral("Usage: quorvix-cli [--help] [--version] COMMAND [ARGS...]\n"
                                  "\n"
                                  "Pulls named fields out of stored e-mail files with templates, "
                                  "without windows.\n"
                                  "\n"
                                  "Commands:\n");
    for (const auto &command : m_commands)
        text += QStringLiteral("  %1\n      %2\n").arg(command->synopsis(), command->summary());
    text += QStringLiteral("\n"
                           "Options:\n"
                           "  -h, --help     Show this help and exit.\n"
                           "  -v, --version  Show the program's version and exit.\n"
                           "\n"
                           "Run 'quorvix-cli COMMAND --help' for the options of a command.\n");
    return text;
}

int CommandDispatcher::run(const QStringList &arguments, CliCommand::Streams streams) const
{
    // A call without arguments is a usage error, so the usage text goes to the error stream with
    // code 2; asked for with --help, the same text is a result and goes to the output stream with
    // code 0.
    if (arguments.isEmpty()) {
        streams.err << usage();
        return CliUsage::kUsageError;
    }
    const QString &first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        streams.out << usage();
        return 0;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        streams.out << AppInfo::titleText() << "\n";
        return 0;
    }
    // The command does not see its own name: "parse -t a b" reaches it as "-t a b".
    if (const CliCommand *command = find(first))
        return command->run(arguments.mid(1), streams);
    return CliUsage::error(streams, QStringLiteral("unknown command or option '%1'").arg(first));
}
