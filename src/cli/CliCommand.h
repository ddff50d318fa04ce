#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// One command of quorvix-cli ("show", ...), run by CommandDispatcher.
class CliCommand {
public:
    // Where a command writes: its results to `out`, messages and errors to `err`.
    struct Streams {
        QTextStream &out;
        QTextStream &err;
    };

    virtual ~CliCommand() = default;

    // The word that selects the command.
    virtual QString name() const = 0;
    // The command with its arguments, for the usage lines ("show [--json] FILE...").
    virtual QString synopsis() const = 0;
    // One line saying what it does.
    virtual QString summary() const = 0;

    // Runs with the arguments that follow the command's name. Returns the exit code: 0 for
    // success, 1 when the work failed, 2 for a usage error.
    virtual int run(const QStringList &arguments, Streams streams) const = 0;
};
