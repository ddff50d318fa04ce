#pragma once

#include "CliCommand.h"

#include <optional>
#include <QStringList>

class MessageSources;
class MessageTranslator;
class Prompter;
class ResellerData;
struct SampleCheck;

// "check -t TEMPLATE [--keep [--html-as-text] FILE...]": the samples that guard a template
// (TemplateSamples). Without --keep, every sample kept beside TEMPLATE is checked with TEMPLATE
// as it stands: one "PASS" or "FAIL" line per sample and, for a failing one, each field with its
// expected and found value; exit code 0 when every sample passes, 1 when one fails or its copy
// cannot be read (or the samples file cannot be used). With --keep, each FILE is kept as a
// sample instead: a message file as one, a mailbox (an mbox file, a Maildir folder, an IMAP
// folder's URL) as one sample per message, since each message of it is a mail the template must
// go on reading; one "Kept" line each, exit code 1 when a FILE or a message could not be read or
// kept.
class CheckCommand : public CliCommand {
public:
    // `resellers` outlives the command.
    explicit CheckCommand(const ResellerData &resellers);

    QString name() const override;
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList &arguments, Streams streams) const override;

private:
    struct Options {
        bool help = false;
        QString templatePath;
        bool keep = false;
        bool htmlAsText = false;
        QStringList files;
    };
    struct Context {
        const Options &options;
        const QStringList &templateLines;
        Prompter &prompter;
        const MessageTranslator &translator;
        Streams streams;
    };

    // Nothing after a usage error, which has been reported.
    static std::optional<Options> parse(const QStringList &arguments, Streams streams);
    static QString help();

    int keep(const Context &context) const;
    int checkAll(const Context &context) const;
    static void report(QTextStream &out, const SampleCheck &check);

    const ResellerData &m_resellers;
};
