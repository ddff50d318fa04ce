#pragma once

#include "CliCommand.h"

#include <optional>

// "show [--json] FILE...": loads each message file as a parsing run does and prints its facts
// and the lines the template rules will scan. A file that cannot be read is reported on the
// error stream and the others are still shown; the exit code is then 1.
class ShowCommand : public CliCommand {
public:
    QString name() const override;
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList &arguments, Streams streams) const override;

private:
    struct Options {
        bool help = false;
        bool json = false;
        QStringList files;
    };
    // Nothing after a usage error, which has been reported.
    static std::optional<Options> parse(const QStringList &arguments, Streams streams);
    static QString help();
};
