/*
 * Turns the arguments into Options, reads the template once, then either stores messages as its
 * samples or replays the stored ones. run() passes the template's lines, prompter, translator and
 * streams in a Context to keep() or checkAll(). keep() draws messages from each FILE through
 * CliEntryMessages and hands them to TemplateSamples; checkAll() loads the samples, checks them
 * one at a time and lets report() print each verdict. Results go to the output stream, problems
 * through the prompter to the error stream. One bad message or sample does not stop the others, it
 * only makes the exit code 1.
 */
#include "CheckCommand.h"

#include "CliArguments.h"
#include "CliEntryMessages.h"
#include "CliImapAccess.h"
#include "CliPrompter.h"
#include "CliUsage.h"
#include "lang/LanguageFileReader.h"
#include "mail/mailbox/SourceMessage.h"
#include "rules/TemplateFile.h"
#include "samples/TemplateSamples.h"

#include <algorithm>
#include <QDir>
#include <QTextStream>

CheckCommand::CheckCommand(const ResellerData &resellers) : m_resellers(resellers) {}

QString CheckCommand::name() const
{
    return QStringLiteral("check");
}

QString CheckCommand::synopsis() const
{
    return QStringLiteral("check -t TEMPLATE [--keep [--html-as-text] FILE...]");
}

QString CheckCommand::summary() const
{
    return QStringLiteral("Check a template against the samples kept beside it, or keep samples.");
}

// Written by hand, not built from parse(): an option added or changed there has to be changed here
// and in synopsis() too.
QString CheckCommand::help()
{
    return QStringLiteral(
        "Usage: quorvix-cli check -t TEMPLATE\n"
        "       quorvix-cli check -t TEMPLATE --keep [--html-as-text] FILE...\n"
        "\n"
        "Samples guard a template: messages kept beside it with the cells the template gave\n"
        "for them, in TEMPLATE.samples.json and a copy of each message in the folder\n"
        "TEMPLATE.samples (paths relative to the template, so they move with it).\n"
        "\n"
        "Without --keep, parses each sample's message with TEMPLATE as it stands, as a parsing\n"
        "run with only that template does, and prints PASS or FAIL for each sample; for a\n"
        "failing one each field whose cell changed, with the expected and the found value.\n"
        "The exit status is 0 when every sample passes and 1 when one fails or its copy\n"
        "cannot be read.\n"
        "\n"
        "Options:\n"
        "  -t, --template TEMPLATE  The template whose samples are checked or kept.\n"
        "  --keep                   Keep each FILE as a sample with the cells TEMPLATE gives\n"
        "                           for it now. A FILE that is a mailbox (an mbox file, a\n"
        "                           Maildir folder, an IMAP folder's URL) keeps each of its\n"
        "                           messages. A message kept before gets its new cells.\n"
        "  --html-as-text           With --keep: read mail whose only text is HTML as the\n"
        "                           text a reader sees, as \"parse --html-as-text\" does; each\n"
        "                           sample is checked as it was kept.\n"
        "  -h, --help               Show this help and exit.\n"
        "  --                       Every argument after it is a file.\n");
}

// Works in two passes: the handler takes options one by one as the reader meets them, and the
// combinations are judged only after the reading, so the options may come in any order.
std::optional<CheckCommand::Options> CheckCommand::parse(const QStringList &arguments,
                                                         Streams streams)
{
    Options options;
    CliArguments reader(QStringLiteral("check"), streams);
    const bool read = reader.read(arguments, [&options](CliArguments::Option &option) {
        // The isFlag() test makes "--keep=yes" miss this branch and the next one; it then fails
        // the name test for -t and is reported as unknown, instead of its value being dropped
        // silently.
        if (option.name() == u"--keep" && option.isFlag()) {
            options.keep = true;
            return true;
        }
        if (option.name() == u"--html-as-text" && option.isFlag()) {
            options.htmlAsText = true;
            return true;
        }
        if (option.name() != u"-t" && option.name() != u"--template")
            return option.reportUnknown();
        // An empty path stands for "not given yet", so a second -t is refused once the first has
        // stored a non-empty path.
        if (!options.templatePath.isEmpty())
            return option.reportError(QStringLiteral("one template only (-t TEMPLATE)"));
        const std::optional<QString> path = option.value();
        if (path)
            options.templatePath = *path;
        return path.has_value();
    });
    if (!read)
        return std::nullopt;
    // Help is settled before the combinations are judged: "check -h" has no template, yet must
    // print the help and not a usage error.
    options.help = reader.help();
    options.files = reader.operands();
    if (options.help)
        return options;
    // Only the first problem that applies is reported. "check a.eml" breaks two rules, no template
    // and a FILE without --keep, and is told about the template.
    QString problem;
    if (options.templatePath.isEmpty())
        problem = QStringLiteral("no template given (-t TEMPLATE)");
    else if (options.keep && options.files.isEmpty())
        problem = QStringLiteral("--keep needs the FILEs to keep");
    else if (!options.keep && !options.files.isEmpty())
        problem = QStringLiteral("FILEs go with --keep");
    else if (!options.keep && options.htmlAsText)
        problem = QStringLiteral("--html-as-text goes with --keep");
    if (!problem.isEmpty()) {
        reader.reportError(problem);
        return std::nullopt;
    }
    return options;
}

// A usage error gets its own exit code, apart from the 1 that stands for failed work. Help asked
// for is a result, so it goes to the output stream with code 0.
int CheckCommand::run(const QStringList &arguments, Streams streams) const
{
    const std::optional<Options> options = parse(arguments, streams);
    if (!options)
        return CliUsage::kUsageError;
    if (options->help) {
        streams.out << help();
        return 0;
    }
    CliPrompter prompter(streams.err);
    const LanguageFileReader translator;
    const TemplateFile read = TemplateFile::read(options->templatePath);
    if (!read.isValid()) {
        prompter.showError(read.error());
        return 1;
    }
    // Context holds references to locals of this function, so it must not be stored anywhere that
    // outlives this call.
    const Context context{*options, read.lines(), prompter, translator, streams};
    return options->keep ? keep(context) : checkAll(context);
}

// Keeps going after a failure, so samples already kept stay kept even when the exit code ends up
// 1.
int CheckCommand::keep(const Context &context) const
{
    const Options &options = context.options;
    // The options are filled by position: no new-only filter, no start date, no fingerprints to
    // trust, then the IMAP URLs among the FILEs. With no URL among them, prepare() returns true
    // without loading a store.
    CliImapAccess imap(context.prompter, context.translator,
                       {false, {}, {}, CliImapAccess::urlsAmong(options.files)});
    if (!imap.prepare())
        return 1;
    QTextStream &out = context.streams.out;
    // Called once per readable message. Returning false marks the FILE as failed, but forEach()
    // still goes on to its next message.
    const auto keepOne = [&](const SourceMessage &source) {
        const MessageLoadResult loaded = source.load();
        if (!loaded.ok()) {
            // The error is rebuilt with the source's own location, keeping just the reason from
            // the loader, so the user sees which message of a mailbox failed.
            context.prompter.showError(
                MessageLoadError{source.location(), loaded.error().reason}.text());
            return false;
        }
        const TemplateSamples::Kept kept = TemplateSamples::keep(
            options.templatePath, context.templateLines, loaded.message(), source.caption,
            m_resellers, options.htmlAsText, context.translator);
        if (!kept.error.isEmpty()) {
            context.prompter.showError(kept.error);
            return false;
        }
        const Sample &sample = kept.sample;
        // Counts cells that are exactly "-", as a hint that the template may not fit the message.
        // With 12 fields of which 3 hold "-", the line ends in: 12 fields, 3 of them "-".
        const auto noMatch = std::count_if(sample.fields.begin(), sample.fields.end(),
                                           [](const FieldValue &f) { return f.value == u"-"; });
        out << (kept.replaced ? "Kept again \"" : "Kept \"") << sample.name << "\" ("
            << QDir::toNativeSeparators(sample.message) << "): ";
        if (sample.skipped)
            out << "skipped by the reseller's subject filter\n";
        else
            out << sample.fields.size() << " fields, " << noMatch << " of them \"-\"\n";
        // Flushed per message, so that a long mailbox shows its progress and the lines already
        // written do not wait in the buffer.
        out.flush();
        return true;
    };
    bool allKept = true;
    // The call comes first in the condition, and there is no break: every FILE is processed even
    // after allKept has become false.
    for (const QString &file : options.files) {
        if (!CliEntryMessages::forEach(file, imap.sources(), context.prompter, context.translator,
                                       keepOne))
            allKept = false;
    }
    return allKept ? 0 : 1;
}

// Samples file errors end the run at once, since there is nothing to check; a single sample's
// failure is only counted.
int CheckCommand::checkAll(const Context &context) const
{
    const QString &templatePath = context.options.templatePath;
    const TemplateSamples::Loaded loaded = TemplateSamples::load(templatePath, context.translator);
    if (!loaded.error.isEmpty()) {
        context.prompter.showError(loaded.error);
        return 1;
    }
    QTextStream &out = context.streams.out;
    // Having no samples is not a failure: the user gets a hint on the error stream and the code is
    // 0, so a script looping over templates is not stopped by one without samples.
    if (loaded.samples.isEmpty()) {
        context.prompter.showMessage(
            QStringLiteral("no samples are kept for \"%1\"; keep some with --keep FILE...")
                .arg(QDir::toNativeSeparators(templatePath)));
        return 0;
    }
    qsizetype failed = 0;
    for (const Sample &sample : loaded.samples) {
        const SampleCheck check = TemplateSamples::check(
            templatePath, sample, context.templateLines, m_resellers, context.translator);
        if (!check.passed())
            ++failed;
        // The reason an unreadable copy failed goes to the error stream here; report() adds the
        // FAIL line with the copy's path to the output stream, so the output alone still accounts
        // for each sample.
        if (check.status == SampleCheck::Status::Unreadable)
            context.prompter.showError(check.error);
        report(out, check);
    }
    // Passed is derived as count minus failed. Five samples with two failures print "5 samples: 3
    // passed, 2 failed" and return 1.
    const qsizetype count = loaded.samples.size();
    out << count << (count == 1 ? " sample: " : " samples: ") << count - failed << " passed, "
        << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

// Passed and Unreadable are complete after their own lines and return. Failed leaves the switch
// for the details below, where a changed skip state and changed cells can both be listed.
void CheckCommand::report(QTextStream &out, const SampleCheck &check)
{
    const Sample &sample = check.sample;
    const auto quoted = [](const QString &text) {
        return u'"' + text + u'"';
    };
    switch (check.status) {
    case SampleCheck::Status::Passed:
        out << "PASS  " << sample.name << "\n";
        return;
    case SampleCheck::Status::Unreadable:
        out << "FAIL  " << sample.name
            << "\n      its copy cannot be read: " << QDir::toNativeSeparators(sample.message)
            << "\n";
        return;
    case SampleCheck::Status::Failed:
        break;
    }
    out << "FAIL  " << sample.name << "\n";
    // Compares the skip state kept with the one found now. A change in either direction gets its
    // own line, because the list of differing cells does not say why a row appeared or vanished.
    if (sample.skipped != check.foundSkipped) {
        out << (check.foundSkipped ? "      skipped by the reseller's subject filter now, kept "
                                     "with a row\n"
                                   : "      kept as skipped by the reseller's subject filter, "
                                     "now it has a row\n");
    }
    for (const FieldDifference &difference : check.differences) {
        out << "      " << difference.field << ": expected " << quoted(difference.expected)
            << ", found "
            << (difference.found ? quoted(*difference.found) : QStringLiteral("no such field"))
            << "\n";
    }
}
