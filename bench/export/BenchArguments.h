#pragma once

#include <QCoreApplication>
#include <QStringList>

namespace BenchArguments {

// The whole number given as the `index`-th command-line argument (1 is the first), or
// `fallback` when there are fewer arguments.
inline int number(int index, int fallback)
{
    const QStringList args = QCoreApplication::arguments();
    return index < args.size() ? args[index].toInt() : fallback;
}

} // namespace BenchArguments
