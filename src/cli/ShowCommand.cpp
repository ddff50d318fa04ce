/*
 * Implements the "show" command: it turns the arguments into options, reads the templates into one
 * rule list, and prints a record for each message the given files yield. run() builds the
 * prompter, pipeline, translator and IMAP access once and lends them to the static helpers through
 * a Context, so these helpers keep no state of their own. Control goes from showEntry() to
 * showMessage() and, with templates, on to fieldsOf(). The rule list is the state that changes
 * between messages, so the order of the files can affect the values shown.
 */
#include "ShowCommand.h"

#include "CliArguments.h"
#include "CliEntryMessages.h"
#include "CliImapAccess.h"
#include "CliPrompter.h"
#include "CliUsage.h"
#include "lang/LanguageFileReader.h"
#include "mail/mailbox/MessageSequence.h"
#include "parsing/MessagePipeline.h"
#include "parsing/ParsingNotes.h"
#include "rules/ExplainField.h"
#include "rules/RuleList.h"
#include "rules/RuleListReader.h"
#include "rules/RuleSource.h"

#include <QIODevice>
#include <QTextStream>

ShowCommand::ShowCommand(const ResellerData &resellers) : m_resellers(resellers) {}

QString ShowCommand::name() const
{
    return QStringLiteral("show");
}

QString ShowCommand::synopsis() const
{
    return QStringLiteral("show [--json] [--html-as-text] [-t TEMPLATE... [--explain]] FILE...");
}

QString ShowCommand::summary() const
{
    return QStringLiteral("Show what the template rules see in each message file.");
}

// run() prints this text to the output stream and returns 0. The options described here are those
// parse() accepts, so a change to one needs the same change in the other.
QString ShowCommand::help()
{
    return QStringLiteral(
        "Usage: quorvix-cli show [--json] [--html-as-text] [-t TEMPLATE... [--explain]] FILE...\n"
        "\n"
        "Loads each message file (.eml, .msg, .txt, ...) as a parsing run does and shows its\n"
        "sender, subject, date, charset, transfer encoding and extension, then the message\n"
        "lines exactly as the template rules scan them (after the reseller steps). A FILE\n"
        "that is a mailbox (an mbox file, a Maildir folder) shows each of its messages, the\n"
        "file named MAILBOX#N for the N-th message of an mbox. A FILE may also be a folder\n"
        "on an IMAP server, imaps://USER@HOST[:PORT]/FOLDER, read without changing it, each\n"
        "message named URL;UID=N (the password as for \"parse\").\n"
        "\n"
        "Options:\n"
        "  -t, --template TEMPLATE  Also show the value each field rule of the template\n"
        "                           yields; several templates are read in the order given, and\n"
        "                           the files are parsed in turn, as a parsing run does.\n"
        "  --explain                With -t: also how each field rule came to its value:\n"
        "                           the template and line of the rule, and why the value was\n"
        "                           found or why it is \"-\" or \"ERROR\" (no message line holds\n"
        "                           the left text, the right text does not follow, the\n"
        "                           context line was not found, the \"?\" repair found no raw\n"
        "                           line, ...). The message lines are then shown as the rules\n"
        "                           saw them, after line preparation; \"message line N\"\n"
        "                           counts them from 1.\n"
        "  --json                   One JSON object per file and line, with the keys file,\n"
        "                           format, from, subject, date (ISO 8601 with offset; null\n"
        "                           when the message has none), charset, cte, ext, lines and\n"
        "                           raw_lines; with templates also skipped and fields, a list\n"
        "                           of [name, value] pairs; with --explain also explanations,\n"
        "                           one object per field with the keys name, value, outcome,\n"
        "                           why, rule, template, template_line, rule_line,\n"
        "                           message_line, value_start, value_length, context_line,\n"
        "                           joined_lines and raw_line (lines from 1, value_start from\n"
        "                           0 in the message line; null for none).\n"
        "  --html-as-text           Read mail whose only text is HTML as the text a reader\n"
        "                           sees, as \"parse --html-as-text\" does.\n"
        "  -h, --help               Show this help and exit.\n"
        "  --                       Every argument after it is a file.\n");
}

// The callback returns true for an option it has dealt with; a false result makes read() fail and
// parse() return nothing. Operands and the help flag are fetched from the reader only after a
// successful read.
std::optional<ShowCommand::Options> ShowCommand::parse(const QStringList &arguments,
                                                       Streams streams)
{
    Options options;
    CliArguments reader(QStringLiteral("show"), streams);
    const bool read = reader.read(arguments, [&options](CliArguments::Option &option) {
        // A flag needs both the right name and isFlag(); when isFlag() is false, the option falls
        // through the other tests and ends at reportUnknown().
        if (option.name() == u"--json" && option.isFlag()) {
            options.json = true;
            return true;
        }
        if (option.name() == u"--html-as-text" && option.isFlag()) {
            options.htmlAsText = true;
            return true;
        }
        if (option.name() == u"--explain" && option.isFlag()) {
            options.explain = true;
            return true;
        }
        if (option.name() != u"-t" && option.name() != u"--template")
            return option.reportUnknown();
        const std::optional<QString> path = option.value();
        if (path)
            options.templates.append(*path);
        // Without a value nothing is appended, and the false result stops the command as a usage
        // error.
        return path.has_value();
    });
    if (!read)
        return std::nullopt;
    options.help = reader.help();
    options.files = reader.operands();
    // Help excuses a missing file and, below, a missing template, so "show --help" works alone.
    if (!options.help && options.files.isEmpty()) {
        reader.reportError(QStringLiteral("no file given"));
        return std::nullopt;
    }
    // Refusing --explain without templates lets the later code rely on a rule list whenever
    // explain is set.
    if (!options.help && options.explain && options.templates.isEmpty()) {
        reader.reportError(QStringLiteral("--explain needs a template (-t TEMPLATE)"));
        return std::nullopt;
    }
    return options;
}

// Usage errors give kUsageError. A template or IMAP preparation that fails gives 1 before any
// message is shown, while an unreadable message gives 1 only after the remaining files have had
// their turn.
int ShowCommand::run(const QStringList &arguments, Streams streams) const
{
    const std::optional<Options> options = parse(arguments, streams);
    if (!options)
        return CliUsage::kUsageError;
    if (options->help) {
        streams.out << help();
        return 0;
    }
    CliPrompter prompter(streams.err);
    // Stays empty without -t, which becomes the null pointer in Context that tells showMessage()
    // to apply no rules.
    std::optional<Templates> templates;
    if (!options->templates.isEmpty()) {
        templates.emplace();
        // One at a time, to know where each starts; a missing one starts where the next does.
        for (const QString &path : options->templates) {
            // The size before reading is where this template's lines begin. If the first template
            // brings 5 lines, starts holds 0 and 5. One entry is added per template, so an index
            // into starts is also an index into options.templates.
            templates->starts.append(templates->rules.size());
            if (RuleListReader::read({path}, templates->rules, prompter))
                return 1;
        }
    }
    MessagePipeline::Options pipelineOptions;
    pipelineOptions.htmlAsText = options->htmlAsText;
    const MessagePipeline pipeline(m_resellers, pipelineOptions);
    const LanguageFileReader translator;
    CliImapAccess imap(prompter, translator,
                       {false, {}, {}, CliImapAccess::urlsAmong(options->files)});
    if (!imap.prepare())
        return 1;
    // Context holds references and a pointer to locals of this function, so it must not be kept
    // beyond run(). Although it is passed as const, the rule list behind its pointer can be
    // changed.
    const Context context{*options,      pipeline,   templates ? &*templates : nullptr,
                          prompter,      translator, streams,
                          imap.sources()};
    // Once set to 1 it is never reset, so a later file that reads well does not hide an earlier
    // failure.
    int exitCode = 0;
    for (const QString &file : options->files) {
        if (!showEntry(file, context))
            exitCode = 1;
        // Output that cannot be written (a full disk, a closed pipe) ends the command.
        if (const QString cause = outputFailure(streams.out); !cause.isEmpty()) {
            streams.err << "quorvix-cli: cannot write to standard output: " << cause << "\n";
            return 1;
        }
    }
    return exitCode;
}

// Needs context.templates to be non-null. Both the message and the shared rule list are handed
// over for change, so call it once per message and in the order the messages are shown.
MessageReport::Fields ShowCommand::fieldsOf(PreparedMessage &prepared, const Context &context)
{
    RuleList &rules = context.templates->rules;
    const MessagePipeline &pipeline = context.pipeline;
    // Runs before the rules are applied, and the skipped value is copied from the message only
    // after it.
    pipeline.advance(rules, prepared);
    MessageReport::Fields fields{prepared.skipped, {}, std::nullopt};
    if (!context.options.explain) {
        fields.values = pipeline.extract(prepared, rules);
        return fields;
    }
    // Set even when no explanation follows, so that an empty list stays distinct from the nullopt
    // that means --explain was not given.
    fields.explained.emplace();
    for (const FieldExplanation &explanation : pipeline.explain(prepared, rules)) {
        // ruleLine counts through the joined list of all templates; this turns it back into a
        // template and a line within it. With starts 0 and 5 and a list of 10 lines, ruleLine 7
        // belongs to templateIndex 1.
        const RuleSource source =
            RuleSource::of(context.templates->starts, rules.size(), explanation.ruleLine);
        // Values and explanations are appended in pairs, so the same index in both lists means the
        // same field.
        fields.values.append({explanation.name, explanation.value});
        fields.explained->append({explanation, explainField(explanation, rules, context.translator),
                                  context.options.templates.at(source.templateIndex), source.line,
                                  rules.line(explanation.ruleLine)});
    }
    return fields;
}

QString ShowCommand::outputFailure(QTextStream &out)
{
    // QTextStream buffers its output, so a write error may show in the status only after a flush.
    // The status keeps an error until it is reset, so a failure during an earlier message is still
    // found here.
    out.flush();
    if (out.status() == QTextStream::Ok)
        return {};
    const QIODevice *device = out.device();
    const QString cause = device ? device->errorString() : QString();
    // The fallback text keeps the result non-empty on failure, since the caller takes an empty
    // text as success.
    return cause.isEmpty() ? QStringLiteral("the write failed") : cause;
}

bool ShowCommand::showEntry(const QString &file, const Context &context)
{
    return CliEntryMessages::forEach(
        file, context.sources, context.prompter, context.translator,
        [&context](const SourceMessage &source) { return showMessage(source, context); });
}

// The order matters: load, prepare, report notes, copy the lines if needed, apply the rules, then
// write. Returning false marks the message as unread and leads to exit code 1.
bool ShowCommand::showMessage(const SourceMessage &source, const Context &context)
{
    MessageLoadResult loaded = source.load();
    if (!loaded.ok()) {
        context.prompter.showError(
            MessageLoadError{source.location(), loaded.error().reason}.text());
        return false;
    }
    const QString file = source.location();
    const MessagePipeline &pipeline = context.pipeline;
    PreparedMessage prepared = pipeline.prepare(loaded.takeMessage());
    Prompter &prompter = context.prompter;
    // This note and the damage note below go to the prompter only; the message is still shown and
    // the result stays true.
    if (prepared.message.stillEncoded)
        prompter.showMessage(file + QStringLiteral(": ") + LoadedMessage::stillEncodedMessage());
    if (!prepared.message.damage.isEmpty())
        prompter.showMessage(
            ParsingNotes::damagedFile(context.translator, file, prepared.message.damage));
    std::optional<MessageReport::Fields> fields;
    // What the rules are about to scan; the scan rewrites the lines it reaches, and with --explain
    // the lines as the rules saw them are shown.
    const LoadedMessage before = context.options.explain ? LoadedMessage() : prepared.message;
    // Without templates the fields stay nullopt, which the report can tell apart from templates
    // that yielded no values.
    if (context.templates)
        fields = fieldsOf(prepared, context);
    // With --explain the copy above is an empty message and must not be shown; without it, the
    // copy holds the lines from before the scan.
    const LoadedMessage &shown = context.options.explain ? prepared.message : before;
    QTextStream &out = context.streams.out;
    if (context.options.json)
        MessageReport::writeJson(out, file, shown, fields);
    else
        MessageReport::writeText(out, file, shown, fields);
    // Sends out each finished record before the next message is loaded. The status is not looked
    // at here; run() does that after the whole file.
    out.flush();
    return true;
}
