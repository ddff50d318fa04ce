// The workbook writer against openpyxl's write-only mode on the same grid, in one run (target:
// at least 5 times faster), and the writer's memory at two grid sizes (target: flat, whatever
// the number of rows).
//
// usage: bench_export_xlsx [cells=1000000] [columns=10] [repeats=3]

#include "BenchArguments.h"
#include "BenchFileExport.h"
#include "BenchGrid.h"
#include "BenchStats.h"
#include "grid/ResultGrid.h"

#include <cstdio>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A missing key or a value that is not an array gives an empty list, which the statistics
// functions turn into 0.
QList<double> numbers(const QJsonValue &array)
{
    QList<double> values;
    for (const QJsonValue &value : array.toArray())
        values << value.toDouble();
    return values;
}

// Memory is shown as the highest repeat, not the median, so that a single repeat that grows with
// the grid is visible.
void report(const char *what, const QList<double> &seconds, const QList<double> &cpuSeconds,
            const QList<double> &extraMiB)
{
    std::printf(
        "%-42s median %7.3f s  best %7.3f s  CPU %7.3f s  extra peak memory (highest) %6.1f MiB\n",
        what, BenchStats::median(seconds), BenchStats::best(seconds),
        BenchStats::median(cpuSeconds), BenchStats::highest(extraMiB));
}

// Runs the peer on the same grid; nothing when it cannot run.
QJsonObject runPeer(const ResultGrid &grid, int repeats)
{
    // The folder holds both the peer's input and its output, so it has to outlive the process; it
    // is deleted on return.
    const QTemporaryDir folder;
    const QString tsv = folder.filePath(QStringLiteral("grid.tsv"));
    if (!BenchGrid::saveTabSeparated(grid, tsv))
        return {};
    QProcess peer;
    // The peer's error output goes straight to this program's own, which leaves only its JSON on
    // the standard output parsed below.
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUORVIX_BENCH_EXPORT_DIR "/openpyxl_peer.py"), tsv,
                folder.filePath(QStringLiteral("peer.xlsx")), QString::number(repeats)});
    // Waits without a time limit, as large grids may take long. A peer that fails to start also
    // ends up here, because waitForFinished() then returns false.
    if (!peer.waitForFinished(-1) || peer.exitCode() != 0)
        return {};
    // Output that is not a JSON object becomes an empty object, which main() treats like a peer
    // that did not run.
    return QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int cells = BenchArguments::number(1, 1000000);
    const int columns = BenchArguments::number(2, 10);
    const int repeats = BenchArguments::number(3, 3);
    // Integer division drops the remainder: 1000000 cells in 3 columns make 333333 rows. The
    // column count must not be 0.
    const int rows = cells / columns;

    // Memory at a tenth of the size first: flat means about the same extra peak.
    {
        // With the defaults this is 10000 rows against 100000 in the main run. The block frees
        // this grid before the large one is built.
        const auto small = BenchGrid::make(rows / 10, columns);
        const auto m = BenchFileExport::run(QStringLiteral("xlsx"), *small, repeats);
        std::printf("grid: %d rows x %d columns (%d cells)\n", rows / 10, columns, cells / 10);
        report("quorvix workbook writer", m.seconds, m.cpuSeconds, m.extraMiB);
    }

    const auto grid = BenchGrid::make(rows, columns);
    std::printf("grid: %d rows x %d columns (%d cells), %d repeats\n", rows, columns, cells,
                repeats);
    const auto ours = BenchFileExport::run(QStringLiteral("xlsx"), *grid, repeats);
    report("quorvix workbook writer", ours.seconds, ours.cpuSeconds, ours.extraMiB);
    std::printf("  file size %.1f MB\n", ours.bytes / 1e6);

    // The peer runs after the writer's own figures are printed, so those remain available even
    // when it fails and the program exits with 1.
    const QJsonObject peer = runPeer(*grid, repeats);
    if (peer.isEmpty()) {
        std::printf("openpyxl peer did not run (needs /usr/bin/python3 with python3-openpyxl)\n");
        return 1;
    }
    const QList<double> peerSeconds = numbers(peer.value(QLatin1String("seconds")));
    const QString peerName =
        QStringLiteral("openpyxl %1 write-only (lxml %2)")
            .arg(peer.value(QLatin1String("version")).toString(),
                 peer.value(QLatin1String("lxml")).toBool() ? QStringLiteral("on")
                                                            : QStringLiteral("off"));
    report(qPrintable(peerName), peerSeconds, numbers(peer.value(QLatin1String("cpuSeconds"))),
           numbers(peer.value(QLatin1String("extraMiB"))));
    // Peer time divided by the writer's time, so above 1 means the writer is faster: 2.0 s against
    // 0.4 s prints 5.0x. The target is not checked here and does not affect the exit code.
    std::printf("speed-up, median wall time: %.1fx; median CPU time: %.1fx\n",
                BenchStats::median(peerSeconds) / BenchStats::median(ours.seconds),
                BenchStats::median(numbers(peer.value(QLatin1String("cpuSeconds")))) /
                    BenchStats::median(ours.cpuSeconds));
    return 0;
}
