// Column creation of the result grid: one message whose template names N distinct fields makes
// N columns. Prints the processor time for each N and the time per column, which stays flat when
// column creation is linear.
// Usage: bench_gridcolumns [ROWS [LARGEST]]: ROWS messages (1) of each size up to LARGEST fields
// (1,000,000).
#include "../BenchClock.h"
#include "grid/ResultGrid.h"
#include "parsing/ResultGridFiller.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

namespace {

ParsedRow rowWithFields(const QString &file, int count)
{
    ParsedRow row{file, {}, {}, {}};
    row.fields.reserve(count);
    for (int i = 1; i <= count; ++i)
        row.fields.append({QStringLiteral("Field %1").arg(i), QString::number(i)});
    return row;
}

// Seconds of processor time to fill an empty grid with `rows` messages of `count` fields each.
double fill(int count, int rows)
{
    ResultGrid grid;
    ResultGridFiller filler(grid, [](const QStringList &) {});
    const ParsedRow row = rowWithFields(QStringLiteral("a.eml"), count);
    const double start = BenchClock::threadCpu();
    filler.start(true, true);
    for (int r = 0; r < rows; ++r)
        filler.addRow(row);
    const double seconds = BenchClock::threadCpu() - start;
    if (grid.columnCount() != count + 3 || grid.rowCount() != rows)
        std::fprintf(stderr, "wrong grid: %d columns, %d rows\n", grid.columnCount(),
                     grid.rowCount());
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args[1].toInt() : 1;
    const int largest = args.size() > 2 ? args[2].toInt() : 1000000;
    std::printf("%10s %6s %12s %16s\n", "fields", "rows", "seconds", "us per column");
    for (int count : {2500, 10000, 20000, 100000, 1000000}) {
        if (count > largest)
            break;
        const double seconds = fill(count, rows);
        std::printf("%10d %6d %12.3f %16.3f\n", count, rows, seconds, seconds * 1e6 / count);
    }
    return 0;
}
