#include "ShowCommand.h"

#include "CliUsage.h"
#include "MessageReport.h"
#include "parsing/MessageLoader.h"

#include <QTextStream>

QString ShowCommand::name() const
{
    return QStringLiteral("show");
}

QString ShowCommand::synopsis() const
{
    return QStringLiteral("show [--json] FILE...");
}

QString ShowCommand::summary() const
{
    return QStringLiteral("Show what the template rules see in each message file.");
}

QString ShowCommand::help()
{
    return QStringLiteral(
        "Usage: quorvix-cli show [--json] FILE...\n"
        "\n"
        "Loads each message file (.eml, .msg, .txt, ...) as a parsing run does and shows its\n"
        "sender, subject, date, charset, transfer encoding and extension, then the message\n"
        "lines exactly as the template rules scan them.\n"
        "\n"
        "Options:\n"
        "  --json      One JSON object per file and line, with the keys file, format, from,\n"
        "              subject, date (ISO 8601 with offset; null when the message has none),\n"
        "              charset, cte, ext, lines and raw_lines.\n"
        "  -h, --help  Show this help and exit.\n"
        "  --          Every argument after it is a file.\n");
}

std::optional<ShowCommand::Options> ShowCommand::parse(const QStringList &arguments,
                                                       Streams streams)
{
    Options options;
    bool filesOnly = false;
    for (const QString &argument : arguments) {
        if (!filesOnly &&
            (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            options.help = true;
            return options;
        }
        if (filesOnly || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            options.files.append(argument);
        else if (argument == QLatin1String("--"))
            filesOnly = true;
        else if (argument == QLatin1String("--json"))
            options.json = true;
        else {
            CliUsage::error(streams, QStringLiteral("show: unknown option '%1'").arg(argument));
            return std::nullopt;
        }
    }
    if (options.files.isEmpty()) {
        CliUsage::error(streams, QStringLiteral("show: no file given"));
        return std::nullopt;
    }
    return options;
}

int ShowCommand::run(const QStringList &arguments, Streams streams) const
{
    const std::optional<Options> options = parse(arguments, streams);
    if (!options)
        return CliUsage::kUsageError;
    if (options->help) {
        streams.out << help();
        return 0;
    }
    int exitCode = 0;
    for (const QString &file : options->files) {
        const MessageLoadResult result = MessageLoader::load(file);
        if (!result.ok()) {
            streams.err << "quorvix-cli: " << result.error().text() << "\n";
            exitCode = 1;
            continue;
        }
        if (result.message().stillEncoded)
            streams.err << "quorvix-cli: " << file << ": " << LoadedMessage::stillEncodedMessage()
                        << "\n";
        streams.out << (options->json ? MessageReport::json(file, result.message())
                                      : MessageReport::text(file, result.message()));
        streams.out.flush();
    }
    return exitCode;
}
