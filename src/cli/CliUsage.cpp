#include "CliUsage.h"

#include <QTextStream>

namespace CliUsage {

int error(CliStreams streams, const QString &message)
{
    streams.err << "quorvix-cli: " << message << "\n"
                << "Try 'quorvix-cli --help'.\n";
    return kUsageError;
}

} // namespace CliUsage
