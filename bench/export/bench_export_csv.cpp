// Throughput of the text writers: the CSV file (target: at least 100 MB/s) and, for comparison,
// the text report. Each is measured into memory (encoding and layout alone) and through the
// export's file writer (temporary file, rename) into the temporary folder.
//
// usage: bench_export_csv [rows=400000] [columns=10] [repeats=5]

#include "BenchArguments.h"
#include "BenchFileExport.h"
#include "BenchGrid.h"
#include "BenchStats.h"
#include "export/CsvWriter.h"
#include "export/TextReportWriter.h"
#include "grid/ResultGrid.h"

#include <cstdio>
#include <QCoreApplication>
#include <QIODevice>

namespace {

// Counts what is written and keeps nothing.
class CountingDevice : public QIODevice {
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        bytes += size;
        return size;
    }
};

struct Measured {
    QList<double> seconds;
    QList<double> cpuSeconds;
    qint64 bytes = 0;
};

Measured toMemory(const GridStreamWriter &writer, const ResultGrid &grid, int repeats)
{
    Measured m;
    for (int i = 0; i < repeats; ++i) {
        CountingDevice device;
        const BenchStats::Stopwatch stopwatch;
        const QString error = writer.write(grid, device, [](int) {});
        m.seconds << stopwatch.wallSeconds();
        m.cpuSeconds << stopwatch.cpuSeconds();
        m.bytes = device.bytes;
        if (!error.isEmpty())
            qFatal("write failed: %s", qPrintable(error));
    }
    return m;
}

Measured toFile(const QString &format, const ResultGrid &grid, int repeats)
{
    const BenchFileExport::Measured file = BenchFileExport::run(format, grid, repeats);
    return {file.seconds, file.cpuSeconds, file.bytes};
}

void report(const char *what, const Measured &m)
{
    const double mb = m.bytes / 1e6;
    const double wall = BenchStats::median(m.seconds);
    const double cpu = BenchStats::median(m.cpuSeconds);
    std::printf("%-34s %6.1f MB  median %6.3f s = %6.1f MB/s  best %6.1f MB/s  (CPU %6.1f MB/s)\n",
                what, mb, wall, mb / wall, mb / BenchStats::best(m.seconds), mb / cpu);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = BenchArguments::number(1, 400000);
    const int columns = BenchArguments::number(2, 10);
    const int repeats = BenchArguments::number(3, 5);

    const auto grid = BenchGrid::make(rows, columns);
    std::printf("grid: %d rows x %d columns, %d repeats\n", rows, columns, repeats);
    report("csv into memory", toMemory(CsvWriter(), *grid, repeats));
    report("csv file (atomic replace)", toFile(QStringLiteral("csv"), *grid, repeats));
    report("text report into memory", toMemory(TextReportWriter(), *grid, repeats));
    report("text report file (atomic replace)", toFile(QStringLiteral("txt"), *grid, repeats));
    return 0;
}
