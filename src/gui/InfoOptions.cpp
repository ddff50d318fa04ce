/*
 * Decides whether the command line is answered with text alone: a recognised first argument writes
 * to the stream and yields status 0, while an empty result tells the caller to go on to the
 * window.
 */
#include "InfoOptions.h"

#include "common/AppInfo.h"

#include <QTextStream>

namespace InfoOptions {

namespace {
QString helpText()
{
    return QStringLiteral(
        "Usage: quorvix [FILE | FOLDER | /inputfile=LIST]...\n"
        "\n"
        "Opens the Quorvix window, which pulls named fields out of stored e-mail files with\n"
        "templates into a result grid and exports it. Each argument is added to the list of\n"
        "files to parse: an e-mail file (*.eml, *.msg, *.txt), a folder (read with its\n"
        "sub-folders) or /inputfile=LIST (a batch file list, one e-mail path a line).\n"
        "\n"
        "Options:\n"
        "  --help     Show this help and exit.\n"
        "  --version  Show the program's version and exit.\n"
        "\n"
        "quorvix-cli does the same without a window.\n");
}
} // namespace

std::optional<int> answer(const QStringList &arguments, QTextStream &out)
{
    // Must come first, since first() may not be called on an empty list.
    if (arguments.isEmpty())
        return std::nullopt;
    if (arguments.first() == QLatin1String("--help")) {
        out << helpText();
        return 0;
    }
    if (arguments.first() == QLatin1String("--version")) {
        out << AppInfo::titleText() << "\n";
        return 0;
    }
    // Later arguments are not looked at: "mail.eml --help" ends here too.
    return std::nullopt;
}

} // namespace InfoOptions
