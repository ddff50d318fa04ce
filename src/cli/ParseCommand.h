#pragma once

#include "CliArguments.h"
#include "CliCommand.h"
#include "export/orders/OrdersExportOptions.h"
#include "export/TextEncoding.h"

#include <optional>
#include <QDate>

class ResellerData;
class ResultGrid;

// "parse -t TEMPLATE [-t TEMPLATE...] [--no-from] [--no-date] [--jobs N] [--excel]
//        [--new-only] [--since DATE] [--trust-certificate SHA256]
//        [-o FILE|URI [--format txt|csv|xlsx|mdb] [--create] [--upgrade] [--keep-repeats]]
//        PATH...":
// the parsing run of the window without it. PATH arguments are taken as the window takes its
// start-up arguments (files, mailboxes, folders with their sub-folders, /inputfile=LIST, IMAP
// folder URLs). The state of each IMAP folder read (CliImapAccess) is saved only once the CSV
// is written or the export succeeded. The
// result grid is written as CSV to the output stream, or exported to FILE as the window's export
// does, or into the orders database on a PostgreSQL server named by a connection URI; --excel
// puts a UTF-8 byte-order mark before the CSV, as "for Excel" in the window. Messages go to the
// error stream; a progress bar too, when that is a terminal.
//
// Exit codes: 0 when every file was parsed (and exported), 1 when the run or the export could
// not be done or a mailbox or a message of one could not be read, 2 for a usage error.
class ParseCommand : public CliCommand {
public:
    // `resellers` outlives the command. With `progressBar`, the error stream is a terminal.
    ParseCommand(const ResellerData &resellers, bool progressBar);

    QString name() const override;
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList &arguments, Streams streams) const override;

private:
    struct Options {
        bool help = false;
        QStringList templates;
        QStringList paths;
        bool showFrom = true;
        bool showDate = true;
        bool htmlAsText = false;
        int jobs = 0; // 0: the number of cores
        QString output;
        QString format;
        bool create = false;
        bool upgrade = false;     // an orders database made before MessageKey is upgraded
        bool keepRepeats = false; // messages are not stored once (OrdersExportOptions)
        bool excel = false;       // the CSV starts with a UTF-8 byte-order mark
        bool newOnly = false;     // IMAP folders: only messages after the last run's
        QDate since;              // IMAP folders: only messages of this day or later
        QStringList trustFingerprints;
    };
    // Nothing after a usage error, which has been reported.
    static std::optional<Options> parse(const QStringList &arguments, Streams streams);
    static bool takeOption(CliArguments::Option &option, Options &options);
    static bool takeValue(const CliArguments::Option &option, const QString &value,
                          Options &options);
    static bool checkOptions(const Options &options, Streams streams);
    static QString help();
    static OrdersExportOptions ordersOptions(const Options &options);

    int parseFiles(const Options &options, Streams streams) const;
    static int writeCsv(const ResultGrid &grid, TextEncoding encoding, Streams streams);
    int exportGrid(const ResultGrid &grid, const Options &options, TextEncoding csvEncoding,
                   Streams streams) const;

    const ResellerData &m_resellers;
    bool m_progressBar;
};
