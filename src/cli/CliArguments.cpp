/*
 * Walks a command's arguments once and sorts them into operands, a help request and options that a
 * callback judges. The walk's position is shared by the reader and the Option it hands out, so an
 * option that takes the next argument as its value also moves the loop past it.
 */
#include "CliArguments.h"

#include "CliUsage.h"

CliArguments::Option::Option(CliArguments &reader, const QString &text)
    : m_reader(reader), m_text(text), m_name(text)
{
    // Only the long form is split: "--jobs=2" gives "--jobs" and "2", while "-n=2" stays whole as
    // a name.
    if (const qsizetype equals = text.indexOf(QLatin1Char('='));
        text.startsWith(u"--") && equals > 0) {
        m_name = text.first(equals);
        m_inlineValue = text.sliced(equals + 1);
    }
}

std::optional<QString> CliArguments::Option::value()
{
    // "--name=" has an empty value, which counts as given.
    if (m_inlineValue)
        return m_inlineValue;
    const QStringList &arguments = *m_reader.m_arguments;
    // The next argument is taken whatever it looks like, even with a leading "-".
    if (m_reader.m_index + 1 < arguments.size())
        return arguments.at(++m_reader.m_index);
    m_reader.reportError(QStringLiteral("option '%1' needs a value").arg(m_name));
    return std::nullopt;
}

bool CliArguments::Option::reportUnknown() const
{
    return m_reader.reportError(QStringLiteral("unknown option '%1'").arg(m_text));
}

CliArguments::CliArguments(QString command, CliCommand::Streams streams)
    : m_command(std::move(command)), m_streams(streams)
{
}

bool CliArguments::read(const QStringList &arguments, const OptionHandler &takeOption)
{
    m_arguments = &arguments;
    bool operandsOnly = false;
    for (m_index = 0; m_index < arguments.size(); ++m_index) {
        const QString &argument = arguments.at(m_index);
        if (operandsOnly || !argument.startsWith(QLatin1Char('-')) || argument == u"-") {
            m_operands.append(argument);
        } else if (argument == u"--") {
            operandsOnly = true;
        } else if (argument == u"--help" || argument == u"-h") {
            m_help = true;
            // Arguments after the help option are not checked, but a usage error before it still
            // wins.
            return true;
        } else {
            Option option(*this, argument);
            if (!takeOption(option))
                return false;
        }
    }
    return true;
}

bool CliArguments::reportError(const QString &problem) const
{
    CliUsage::error(m_streams, m_command + QStringLiteral(": ") + problem);
    return false;
}
