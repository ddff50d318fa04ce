#pragma once

#include "CliCommand.h"

#include <memory>
#include <vector>

// Reads the first argument of quorvix-cli: the program's own options (--help, --version) or the
// name of a command, to which it hands the remaining arguments.
class CommandDispatcher {
public:
    void add(std::unique_ptr<CliCommand> command);

    // `arguments` without the program name. Returns the exit code; usage errors give 2.
    int run(const QStringList &arguments, CliCommand::Streams streams) const;

    // The program's usage text, listing every command.
    QString usage() const;

private:
    const CliCommand *find(const QString &name) const;

    std::vector<std::unique_ptr<CliCommand>> m_commands;
};
