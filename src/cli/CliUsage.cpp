/*
 * Writes a usage error and returns its exit code, which a caller can return directly.
 */
#include "CliUsage.h"

#include <QTextStream>

namespace CliUsage {

int error(CliCommand::Streams streams, const QString &message)
{
    streams.err << "quorvix-cli: " << message << "\n"
                << "Try 'quorvix-cli --help'.\n";
    return kUsageError;
}

} // namespace CliUsage
