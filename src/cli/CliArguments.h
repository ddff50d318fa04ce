#pragma once

#include "CliCommand.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

// The argument preamble every command shares. Arguments are read from left to right: "-h" or
// "--help" asks for the help and ends the reading; "--" makes every later argument an operand;
// "-" and an argument that does not start with "-" are operands; any other argument is an
// option, handed to the command, whose value is written "--name=value", "--name value" or
// "-n value". Usage errors are reported as "quorvix-cli: COMMAND: ...".
class CliArguments {
public:
    // One option as the command line gives it.
    class Option {
    public:
        // The name: "--jobs" of "--jobs=2".
        const QString &name() const { return m_name; }
        // Whether it came without "=value".
        bool isFlag() const { return !m_inlineValue.has_value(); }
        // Its value: the text after "=", or else the next argument (which is then no operand).
        // Nothing, with the usage error reported, when there is none.
        std::optional<QString> value();
        // Reports the option as unknown; returns false.
        bool reportUnknown() const;
        // Reports "COMMAND: PROBLEM" as a usage error; returns false.
        bool reportError(const QString &problem) const { return m_reader.reportError(problem); }

    private:
        friend class CliArguments;
        Option(CliArguments &reader, const QString &text);

        CliArguments &m_reader;
        QString m_text;
        QString m_name;
        std::optional<QString> m_inlineValue;
    };

    // Takes one option; false after a usage error, which it reported.
    using OptionHandler = std::function<bool(Option &option)>;

    CliArguments(QString command, CliCommand::Streams streams);

    // Reads `arguments`; nothing after a usage error.
    bool read(const QStringList &arguments, const OptionHandler &takeOption);
    // Reports "COMMAND: PROBLEM" as a usage error; returns false.
    bool reportError(const QString &problem) const;

    bool help() const { return m_help; }
    const QStringList &operands() const { return m_operands; }

private:
    QString m_command;
    CliCommand::Streams m_streams;
    const QStringList *m_arguments = nullptr;
    qsizetype m_index = 0;
    bool m_help = false;
    QStringList m_operands;
};
