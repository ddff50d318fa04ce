#pragma once

#include "CliCommand.h"
#include "MessageReport.h"

#include <optional>

class MessagePipeline;
class Prompter;
class ResellerData;
class RuleList;

// "show [--json] [-t TEMPLATE...] FILE...": loads each message file as a parsing run does, takes
// it through the reseller steps that come before the rules, and prints its facts and the lines
// the template rules will scan. With templates, also the value each field rule yields, the rule
// list carried from file to file as in a run. A file that cannot be read is reported on the
// error stream and the others are still shown; the exit code is then 1.
class ShowCommand : public CliCommand {
public:
    // `resellers` outlives the command.
    explicit ShowCommand(const ResellerData &resellers);

    QString name() const override;
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList &arguments, Streams streams) const override;

private:
    struct Options {
        bool help = false;
        bool json = false;
        bool htmlAsText = false;
        QStringList templates;
        QStringList files;
    };
    // Nothing after a usage error, which has been reported.
    static std::optional<Options> parse(const QStringList &arguments, Streams streams);
    static QString help();

    // Shows one file; false when it could not be read.
    bool showFile(const QString &file, const Options &options, const MessagePipeline &pipeline,
                  RuleList *rules, Prompter &prompter, Streams streams) const;

    const ResellerData &m_resellers;
};
