#pragma once

#include "CliCommand.h"

// Usage errors of quorvix-cli, reported the same way by the dispatcher and every command.
namespace CliUsage {

constexpr int kUsageError = 2;

// Writes "quorvix-cli: MESSAGE" and a pointer to --help to the error stream; returns
// kUsageError.
int error(CliCommand::Streams streams, const QString &message);

} // namespace CliUsage
