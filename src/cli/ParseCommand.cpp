/*
 * Carries out the "parse" command, from its arguments to its exit code. The arguments are first
 * read into an Options value and checked as a whole; a mistake there ends the command with code 2
 * before any message is opened. After that the paths are expanded into a list of files, parsed
 * into one result grid, and the grid is either written as CSV to the output stream or handed to an
 * export writer. Failures on single inputs only raise the exit code to 1, while the rest is still
 * output. The record of what was read from IMAP folders is saved last, because it must not run
 * ahead of the output.
 */
#include "ParseCommand.h"

#include "CliImapAccess.h"
#include "CliProgressBar.h"
#include "CliPrompter.h"
#include "CliUsage.h"
#include "common/OutputFileCheck.h"
#include "export/CsvWriter.h"
#include "export/ExportHost.h"
#include "export/ExportRequest.h"
#include "export/ExportRun.h"
#include "export/ExportWriterRegistry.h"
#include "export/orders/PostgresTarget.h"
#include "export/orders/ProductCodeTable.h"
#include "export/PostgresExportWriter.h"
#include "grid/ResultGrid.h"
#include "input/EntryRecognition.h"
#include "input/FileEntry.h"
#include "input/StartupArguments.h"
#include "lang/LanguageFileReader.h"
#include "parsing/ParsingNotes.h"
#include "parsing/ParsingRun.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace {

// Tells how many records an export into the orders database added and found already stored.
class RecordCountsReport : public ExportHost {
public:
    // Keeps references only, so the prompter and the translator must outlive the report;
    // exportGrid() declares them before it.
    RecordCountsReport(Prompter &prompter, const MessageTranslator &translator)
        : m_prompter(prompter), m_translator(translator)
    {
    }

    void recordsCounted(const RecordCounts &counts) override
    {
        // The text takes the same way as the other messages, through the prompter to the error
        // stream.
        m_prompter.showMessage(counts.text(m_translator));
    }

private:
    Prompter &m_prompter;
    const MessageTranslator &m_translator;
};

// The names are in lower case and without a dot, because checkOptions() compares them with a
// format or a file extension that was turned to lower case before. PostgreSQL is not listed: an
// output given as a URI is checked by postgresProblem() instead.
const QStringList kFormats = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx"),
                              QStringLiteral("mdb")};

// What is wrong with an output that names a PostgreSQL database; empty when nothing is.
QString postgresProblem(const QString &output, const QString &format)
{
    // A URI already says what the output is, so --format may be absent or name the PostgreSQL
    // writer's own format; "--format csv" with a URI is refused.
    if (!format.isEmpty() && format != PostgresExportWriter::format())
        return QStringLiteral("parse: --format %1 does not go with a PostgreSQL database")
            .arg(format);
    QString cause;
    // Only whether the URI can be read matters here. The parsed target is dropped, and
    // exportGrid() later passes on the URI text itself.
    if (!PostgresTarget::fromUri(output, &cause))
        return QStringLiteral("parse: %1").arg(cause);
    return {};
}

// Names each PATH that does not exist on the error stream; true when there was one.
bool reportMissing(const QStringList &missing, Prompter &prompter)
{
    // The call both prints and answers, so a caller that wants the answer gets the messages too.
    // An empty list prints nothing and gives false.
    for (const QString &path : missing) {
        prompter.showError(QStringLiteral("Cannot find \"%1\": no such file or folder")
                               .arg(QDir::toNativeSeparators(path)));
    }
    return !missing.isEmpty();
}

QList<ParsingFile> parsingFiles(const QStringList &paths)
{
    QList<ParsingFile> files;
    files.reserve(paths.size());
    // The order of the paths is kept. Each file carries its full path for reading and the name
    // that FileEntry derives from it.
    for (const QString &path : paths)
        files.append({path, FileEntry::fromPath(path).name});
    return files;
}

} // namespace

ParseCommand::ParseCommand(const ResellerData &resellers, bool progressBar)
    : m_resellers(resellers), m_progressBar(progressBar)
{
}

QString ParseCommand::name() const
{
    return QStringLiteral("parse");
}

QString ParseCommand::synopsis() const
{
    // An option is spelled in three places: here, in help() and in takeOption(), and one that
    // takes a value also in takeValue(). A change to one of them has to be made in the others.
    return QStringLiteral(
        "parse -t TEMPLATE [-t TEMPLATE...] [--no-from] [--no-date] "
        "[--html-as-text] [--jobs N] [--excel] [--new-only] [--since DATE] "
        "[--trust-certificate SHA256] "
        "[-o FILE|URI [--format F] [--create] [--upgrade] [--keep-repeats]] PATH...");
}

QString ParseCommand::summary() const
{
    return QStringLiteral("Parse message files with templates into the result grid; print it as "
                          "CSV or export it.");
}

QString ParseCommand::help()
{
    return QStringLiteral(
        "Usage: quorvix-cli parse -t TEMPLATE [-t TEMPLATE...] [OPTIONS] PATH...\n"
        "\n"
        "Parses every message file with the rules of the templates, as START in the window\n"
        "does, and prints the result grid as CSV (RFC 4180, UTF-8) on standard output.\n"
        "PATH is a message file, a mailbox (an mbox file, found by its name *.mbox, *.mbx\n"
        "or by its first line \"From ...\", or a Maildir folder), a folder (read with its\n"
        "sub-folders for *.eml, *.msg, *.txt and mailboxes) or /inputfile=LIST (a batch file\n"
        "list), or a folder on an IMAP server, imaps://USER@HOST[:PORT]/FOLDER (imap://\n"
        "with STARTTLS, or without TLS to 127.0.0.1), or one message of it, written as the\n"
        "run names it, imaps://USER@HOST[:PORT]/FOLDER;UID=N (in quotes: a shell ends a\n"
        "command at \";\"); files are taken in natural order, and a mailbox or a server's\n"
        "folder gives a row per message.\n"
        "Messages go to standard error.\n"
        "\n"
        "Options:\n"
        "  -t, --template TEMPLATE  A template file; several are read in the order given.\n"
        "  --no-from                No \"From\" column.\n"
        "  --no-date                No \"Date\" column.\n"
        "  --html-as-text           Read mail whose only text is HTML as the text a reader\n"
        "                           sees, not as its HTML source (resellers' order\n"
        "                           notifications keep their HTML).\n"
        "  --jobs N                 Parse in N worker processes (default: the number of\n"
        "                           cores; 1: in quorvix-cli itself). The result is the\n"
        "                           same for every N.\n"
        "  -o, --output FILE        Export the grid to FILE instead of printing it.\n"
        "  -o, --output URI         Export the grid into the orders database on a PostgreSQL\n"
        "                           server, given as postgresql://USER@HOST:PORT/DATABASE.\n"
        "                           The password is not part of it: libpq reads it from\n"
        "                           PGPASSWORD or ~/.pgpass.\n"
        "  --format F               The format of FILE: txt, csv, xlsx or mdb (default: its\n"
        "                           extension).\n"
        "  --create                 Create a missing orders database (mdb) from the template\n"
        "                           database; on PostgreSQL, make the table MyOrders1 and its\n"
        "                           index when the database has none (a different table of\n"
        "                           that name is refused).\n"
        "  --upgrade                Upgrade an orders database made by an earlier version\n"
        "                           (add the field MessageKey, which records the message of\n"
        "                           each order; a backup copy of a file is taken first).\n"
        "                           Without it such a database is left as it is and the\n"
        "                           export fails.\n"
        "  --keep-repeats           Do not store each message once in the orders database:\n"
        "                           rows without an order key are appended at every export\n"
        "                           and MessageKey stays empty.\n"
        "  --excel                  Write the CSV with a UTF-8 byte-order mark, so that Excel\n"
        "                           shows accented and Cyrillic letters correctly.\n"
        "  --new-only               IMAP folders: read only the messages that arrived after\n"
        "                           those of the last run whose output was written.\n"
        "  --since DATE             IMAP folders: only messages of DATE (YYYY-MM-DD) or later.\n"
        "  --trust-certificate SHA256\n"
        "                           Trust the server certificate with this SHA-256\n"
        "                           fingerprint (shown when one is refused) for the hosts of\n"
        "                           the IMAP URLs given, from now on.\n"
        "  -h, --help               Show this help and exit.\n"
        "  --                       Every argument after it is a PATH.\n"
        "\n"
        "A message file or a message of a mailbox that cannot be read has no row; it is\n"
        "named on standard error after the run, with the other problems of mailboxes (empty,\n"
        "not a mailbox, cut short) and each PATH that does not exist. The other messages\n"
        "are parsed, printed or exported all the same.\n"
        "\n"
        "The password of an IMAP account comes from the desktop keyring, else from the\n"
        "environment variable QUORVIX_IMAP_PASSWORD, else from a question on the terminal.\n"
        "Folders are only read: no message is marked as seen, moved or deleted. The last\n"
        "UID read of each folder is remembered once the CSV is written or the export\n"
        "succeeded.\n"
        "\n"
        "Exit status: 0 when every message was parsed (and exported), 1 when a PATH does not\n"
        "exist, a message could not be read or the run or the export could not be done, 2\n"
        "for a usage error.\n");
}

// Called by the argument reader once for each option. False stops the reading, and parse() then
// gives up with a usage error.
bool ParseCommand::takeOption(CliArguments::Option &option, Options &options)
{
    const QString &name = option.name();
    // A switch is recognised only while isFlag() holds. Otherwise its name matches none of the
    // branches, the list of options with values included, and ends at reportUnknown().
    if (option.isFlag() && name == u"--no-from")
        options.showFrom = false;
    else if (option.isFlag() && name == u"--no-date")
        options.showDate = false;
    else if (option.isFlag() && name == u"--html-as-text")
        options.htmlAsText = true;
    else if (option.isFlag() && name == u"--create")
        options.create = true;
    else if (option.isFlag() && name == u"--upgrade")
        options.upgrade = true;
    else if (option.isFlag() && name == u"--keep-repeats")
        options.keepRepeats = true;
    else if (option.isFlag() && name == u"--excel")
        options.excel = true;
    else if (option.isFlag() && name == u"--new-only")
        options.newOnly = true;
    else if (name == u"-t" || name == u"--template" || name == u"-o" || name == u"--output" ||
             name == u"--format" || name == u"--jobs" || name == u"--since" ||
             name == u"--trust-certificate") {
        // Without a value the && stops before takeValue(), so that function can count on having
        // one.
        const std::optional<QString> value = option.value();
        return value && takeValue(option, *value, options);
    } else {
        return option.reportUnknown();
    }
    return true;
}

bool ParseCommand::takeValue(const CliArguments::Option &option, const QString &value,
                             Options &options)
{
    // The last branch below takes every name not tested before it as --jobs. An option with a
    // value that is added to takeOption() but gets no branch here would have its value read as a
    // number of jobs.
    const QString &name = option.name();
    // Templates and fingerprints add up when the option is repeated; for the other options the
    // last value replaces the earlier one.
    if (name == u"-t" || name == u"--template")
        options.templates.append(value);
    else if (name == u"-o" || name == u"--output")
        options.output = value;
    else if (name == u"--format")
        options.format = value.toLower();
    else if (name == u"--trust-certificate")
        options.trustFingerprints.append(value);
    else if (name == u"--since") {
        // A text that is not a date, or a day that does not exist such as 30 February, gives an
        // invalid QDate and is refused here, before a server is asked.
        options.since = QDate::fromString(value, Qt::ISODate);
        if (!options.since.isValid())
            return option.reportError(QStringLiteral("--since needs a date as YYYY-MM-DD"));
    } else {
        bool number = false;
        // toInt() reports through `number` whether the whole text was a number: "4" gives 4, "two"
        // fails there, and "0" and "-2" fail the test for at least 1.
        options.jobs = value.toInt(&number);
        if (!number || options.jobs < 1)
            return option.reportError(QStringLiteral("--jobs needs a whole number from 1 up"));
    }
    return true;
}

bool ParseCommand::checkOptions(const Options &options, Streams streams)
{
    // The branches form one chain, so only the first problem is reported, and later branches rely
    // on earlier ones. With no output and none of the options that need one, no branch applies:
    // the grid goes to standard output as CSV, which is why --excel is allowed there.
    QString problem;
    if (options.templates.isEmpty())
        problem = QStringLiteral("parse: no template given (-t TEMPLATE)");
    else if (options.paths.isEmpty())
        problem = QStringLiteral("parse: no PATH given");
    else if (options.output.isEmpty() && (!options.format.isEmpty() || options.create ||
                                          options.upgrade || options.keepRepeats))
        problem = QStringLiteral(
            "parse: --format, --create, --upgrade and --keep-repeats go with -o FILE");
    else if (PostgresTarget::isUri(options.output))
        problem = postgresProblem(options.output, options.format);
    else if (!options.output.isEmpty()) {
        // An explicit --format wins over the extension. "Orders.XLSX" alone gives "xlsx"; with
        // "--format csv" the same name is written as CSV. A name without an extension gives an
        // empty format, which the tests below turn into an error.
        const QString format = options.format.isEmpty()
                                   ? QFileInfo(options.output).suffix().toLower()
                                   : options.format;
        // A device or a FIFO has no extension to tell a format: what it is says more.
        const QString notFile = OutputFileCheck::notRegularFile(options.output);
        // This comes before the test for a known format because the message would otherwise
        // complain about the unknown format '' instead of saying what the output is. It applies
        // only when neither --format nor an extension gave a format.
        if (format.isEmpty() && !notFile.isEmpty())
            problem = QStringLiteral("parse: cannot write to \"%1\": %2")
                          .arg(QDir::toNativeSeparators(options.output), notFile);
        else if (!kFormats.contains(format))
            problem = QStringLiteral("parse: unknown output format '%1' (txt, csv, xlsx or mdb)")
                          .arg(format);
        else if (options.excel && format != u"csv")
            problem = QStringLiteral("parse: --excel goes with CSV output, not %1").arg(format);
    }
    if (problem.isEmpty())
        return true;
    // The code that error() returns is not needed, since run() returns the same kUsageError for
    // every failed parse().
    CliUsage::error(streams, problem);
    return false;
}

std::optional<ParseCommand::Options> ParseCommand::parse(const QStringList &arguments,
                                                         Streams streams)
{
    Options options;
    CliArguments reader(QStringLiteral("parse"), streams);
    // The options are filled in through the reference while the reader walks the arguments. When
    // it fails, the half-filled value is dropped and the caller gets nothing.
    if (!reader.read(arguments, [&options](CliArguments::Option &option) {
            return takeOption(option, options);
        }))
        return std::nullopt;
    options.help = reader.help();
    options.paths = reader.operands();
    // Help is asked about before the check, so that "parse --help" works without a template or a
    // PATH.
    if (!options.help && !checkOptions(options, streams))
        return std::nullopt;
    return options;
}

int ParseCommand::run(const QStringList &arguments, Streams streams) const
{
    const std::optional<Options> options = parse(arguments, streams);
    // Nothing is printed here: an empty result means that the problem was already told while the
    // arguments were read.
    if (!options)
        return CliUsage::kUsageError;
    if (options->help) {
        streams.out << help();
        return 0;
    }
    return parseFiles(*options, streams);
}

int ParseCommand::parseFiles(const Options &options, Streams streams) const
{
    const LanguageFileReader translator;
    // --create becomes the answer to every Yes/No question, so a question asked during the run is
    // answered No unless the option was given.
    CliPrompter prompter(streams.err, options.create);
    int exitCode = 0;
    const StartupArguments::Result collected = StartupArguments::collect(options.paths);
    // A batch list that cannot be read does not stop the run. The files from the other arguments
    // are still parsed, and the exit code stays at least 1 from here on.
    for (const BatchLists::ReadFailure &failure : collected.failures) {
        prompter.showError(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(failure.path), failure.cause));
        exitCode = 1;
    }
    // With nothing to parse the function ends here, so the missing paths have to be named now,
    // ahead of the general message.
    if (collected.files.isEmpty()) {
        reportMissing(collected.missing, prompter);
        prompter.showError(
            QStringLiteral("parse: no message file (*.eml, *.msg, *.txt) or mailbox found"));
        return 1;
    }

    QStringList urls;
    // Only the IMAP URLs among the collected files are given to the mail access; for a run on
    // local files the list is empty.
    std::copy_if(collected.files.begin(), collected.files.end(), std::back_inserter(urls),
                 [](const QString &path) { return EntryRecognition::isImapUrl(path); });
    CliImapAccess imap(prompter, translator,
                       {options.newOnly, options.since, options.trustFingerprints, urls});
    // A failure here ends the command before any message is parsed, so there is no output yet and
    // no folder state to save.
    if (!imap.prepare())
        return 1;

    CliProgressBar bar(streams.err, m_progressBar);
    // Bar and messages share the error stream. Without this hook a message would be written into
    // the line where the bar stands.
    prompter.setBeforeWrite([&bar] { bar.clear(); });
    ResultGrid grid;
    // The braces follow the order of the request's members: files, templates, then settings. For
    // the jobs a positive number from the command line is taken as it is ("--jobs 3" gives 3);
    // anything else means that --jobs was not given, and Qt's count of threads for this machine is
    // used.
    ParsingRun::Request request{parsingFiles(collected.files),
                                options.templates,
                                {options.showFrom, options.showDate,
                                 options.jobs > 0 ? options.jobs : QThread::idealThreadCount(),
                                 options.htmlAsText}};
    // The run fills `grid` and reports its progress to the bar. The IMAP sources come from the
    // access prepared above, which therefore has to come first and stay alive during the run.
    const ParsingOutcome outcome =
        ParsingRun({prompter, translator, m_resellers, bar}, imap.sources()).run(request, grid);
    // The bar must be gone before the CSV is printed, because standard output may be the same
    // terminal.
    bar.clear();
    if (outcome.status == ParsingOutcome::Status::NothingToDo)
        prompter.showError(QStringLiteral("parse: the templates hold no line to apply"));
    // Every status other than Completed leaves here: no CSV, no export, and the IMAP folders keep
    // the state they had, so their messages are still new to the next run.
    if (outcome.status != ParsingOutcome::Status::Completed)
        return 1;
    // The rows of the messages that were read are still printed or exported.
    ParsingNotes::showClosingNote(prompter, translator, outcome);
    if (outcome.lostMessages() || reportMissing(collected.missing, prompter))
        exitCode = 1;
    const TextEncoding csvEncoding =
        options.excel ? TextEncoding::Utf8WithByteOrderMark : TextEncoding::TextFile;
    // Both ways return 0 or 1, and their result decides whether the folder states may be saved.
    const int written = options.output.isEmpty() ? writeCsv(grid, csvEncoding, streams)
                                                 : exportGrid(grid, options, csvEncoding, streams);
    // The rows reached their output: the folders' next runs may start after them.
    if (written == 0 && !imap.saveStates())
        return 1;
    // The larger code wins: a batch list that could not be read (1) together with a successful
    // write (0) still gives 1.
    return std::max(exitCode, written);
}

int ParseCommand::writeCsv(const ResultGrid &grid, TextEncoding encoding, Streams streams)
{
    // The CSV writer puts its bytes on the device directly, past the buffer of the text stream.
    // Text still waiting in that buffer would otherwise come out after the CSV.
    streams.out.flush();
    QIODevice *device = streams.out.device();
    QBuffer buffer;
    // A QTextStream that writes into a QString has no device. The CSV is then built in memory and
    // added to the stream as text afterwards.
    if (!device) {
        buffer.open(QIODevice::WriteOnly);
        device = &buffer;
    }
    // An empty string means success. The callback for progress does nothing, as the bar is already
    // finished by now.
    QString error = CsvWriter(encoding).write(grid, *device, [](int) {});
    if (device == &buffer)
        streams.out << QString::fromUtf8(buffer.data());
    // What is still buffered must arrive too: a full disk may refuse only the last piece.
    if (auto *file = qobject_cast<QFileDevice *>(device); error.isEmpty() && file && !file->flush())
        error = file->errorString();
    // The message goes to the error stream, as standard output is the one that failed. Returning 1
    // also keeps parseFiles() from saving the folder states, so a run with --new-only can fetch
    // the same messages again.
    if (!error.isEmpty()) {
        streams.err << "quorvix-cli: cannot write the CSV to standard output: " << error << "\n";
        return 1;
    }
    return 0;
}

OrdersExportOptions ParseCommand::ordersOptions(const Options &options)
{
    OrdersExportOptions orders;
    // The option is phrased the other way round: --keep-repeats turns off storing each message
    // once, which is on by default.
    orders.storeMessageOnce = !options.keepRepeats;
    // Nothing is asked on the command line: an upgrade is done only when the user asked for it.
    orders.upgrade = options.upgrade ? OrdersExportOptions::Upgrade::Upgrade
                                     : OrdersExportOptions::Upgrade::Refuse;
    // A server's database has no backup copy: only a file is copied first.
    orders.refusalHint =
        PostgresTarget::isUri(options.output)
            ? QStringLiteral("run again with --upgrade to add it, or with --keep-repeats to "
                             "export without it")
            : QStringLiteral("run again with --upgrade to add it, a backup copy being taken "
                             "first, or with --keep-repeats to export without it");
    // Both the standard writers and the PostgreSQL writer are given this one value, so the two
    // kinds of orders database follow the same rules.
    return orders;
}

int ParseCommand::exportGrid(const ResultGrid &grid, const Options &options,
                             TextEncoding csvEncoding, Streams streams) const
{
    const LanguageFileReader translator;
    // This is a second prompter, without the hook that erases the bar. It can do without because
    // parseFiles() has cleared the bar before it calls this function. It gives the same answer to
    // Yes/No questions as the first one.
    CliPrompter prompter(streams.err, options.create);
    RecordCountsReport host(prompter, translator);
    const ProductCodeTable codes = ProductCodeTable::of(m_resellers);
    const OrdersExportOptions orders = ordersOptions(options);
    // The standard writers are not told of --create; for them it can only arrive as the prompter's
    // Yes. The PostgreSQL writer, added next, gets it as an option of its own.
    ExportWriterRegistry writers = ExportWriterRegistry::standard(codes, csvEncoding, orders);
    // The password comes from where libpq looks itself (PGPASSWORD, ~/.pgpass).
    writers.add(PostgresExportWriter::format(),
                std::make_unique<PostgresExportWriter>(
                    codes, PostgresOrdersWriter::Options{QString(), options.create, orders}));
    ExportRun run({prompter, translator, host, writers, {}});
    // A URI is passed on whole and needs no format, since checkOptions() let through only one that
    // fits. For a file the format may be empty, and then checkOptions() has already accepted its
    // extension.
    const ExportRequest request = PostgresTarget::isUri(options.output)
                                      ? ExportRequest::forConnection(options.output)
                                      : ExportRequest::forFile(options.output, options.format);
    const ExportRun::Outcome outcome = run.run(grid, request);
    // Whatever is not a completed export counts as a failure, a cancelled one included, so the
    // folder states are not moved forward for rows that were not stored.
    return outcome == ExportRun::Outcome::Completed ? 0 : 1;
}
