#pragma once

#include <optional>
#include <QStringList>

class QTextStream;

// What the window program answers on the terminal without opening a window: "--help" and
// "--version" as the first argument. Every other argument is a path for the file list (a file
// really named "--help" is given as "./--help").
namespace InfoOptions {

// Writes the answer to `out` and returns the exit status; nothing when the arguments (without
// the program's name) ask for the window.
std::optional<int> answer(const QStringList &arguments, QTextStream &out);

} // namespace InfoOptions
