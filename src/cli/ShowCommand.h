#pragma once

#include "CliCommand.h"
#include "MessageReport.h"
#include "rules/RuleList.h"

#include <optional>

class MessagePipeline;
class MessageSources;
class Prompter;
class ResellerData;
class MessageTranslator;
struct PreparedMessage;
struct SourceMessage;

// "show [--json] [-t TEMPLATE...] [--explain] FILE...": loads each message as a parsing run does,
// takes it through the reseller steps that come before the rules, and prints its facts and the
// lines the template rules will scan. A FILE is a message file, or a mailbox (an mbox file, a
// Maildir folder, the URL of a folder on an IMAP server) that gives one record per message. With
// templates, also the value each field rule yields, the rule list carried from message to message
// as in a run; with --explain also how each rule came to its value (the rule scan's trace, its
// rule line and the reason in words), and the lines as the rules saw them.
// A file or a message that cannot be read is reported on the error stream and the others are still
// shown; the exit code is then 1. Other problems of a mailbox (empty, a message cut short) are
// reported too. Output that cannot be written ends the command with its cause and the exit code 1.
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
        bool explain = false;
        QStringList templates;
        QStringList files;
    };
    // Nothing after a usage error, which has been reported.
    static std::optional<Options> parse(const QStringList &arguments, Streams streams);
    static QString help();

    // The rule list of the templates, carried from message to message, and where each template
    // starts in it.
    struct Templates {
        RuleList rules;
        QList<qsizetype> starts;
    };

    struct Context {
        const Options &options;
        const MessagePipeline &pipeline;
        Templates *templates; // null without templates
        Prompter &prompter;
        const MessageTranslator &translator;
        Streams streams;
        MessageSources &sources;
    };

    // Shows every message of one FILE; false when it or one of its messages could not be read.
    static bool showEntry(const QString &file, const Context &context);
    // Shows one message; false when it could not be read.
    static bool showMessage(const SourceMessage &source, const Context &context);
    // The rules applied to the message, and with --explain how; afterwards the message's lines are
    // as the rules left them.
    static MessageReport::Fields fieldsOf(PreparedMessage &prepared, const Context &context);
    // Flushes `out`; the cause when what was written to it did not all arrive, else empty.
    static QString outputFailure(QTextStream &out);

    const ResellerData &m_resellers;
};
