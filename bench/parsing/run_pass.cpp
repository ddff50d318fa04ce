// One parsing run of bench_parsing in a process of its own, linked like the programs (their
// allocator included): the files of a list parsed by ParsingRun with the 20-rule template into a
// result grid, as "quorvix-cli parse" does.
//
//   bench_parsing_run --files LIST [--from A] [--count N] [--repeat K] [--jobs J] [--csv FILE]
//
// --repeat lists the files K times over (a grid of K times the rows, for its memory). Prints a
// PassReport: start, end (CLOCK_MONOTONIC), cpu (the process's processor time between them),
// rows, columns, chars (UTF-16 code units of every cell), rss_kb (resident size before the run,
// the file list made), peak_kb (the largest resident size while the run went and its grid
// stood; of this process: the worker processes of a run of several jobs hold a few messages each).
// cpu counts the worker processes too, cpu_here only this process; worker_peak_kb is the largest
// resident size of a worker process (0 for a run of one job). With --csv, the grid is written
// there as CSV afterwards.
#include "BenchClock.h"
#include "BenchMemory.h"
#include "export/CsvWriter.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "parsing/ParsingObserver.h"
#include "parsing/ParsingRun.h"
#include "PassArguments.h"
#include "PassReport.h"
#include "resellers/ResellerDataLoader.h"
#include "SilentPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sys/resource.h>

namespace {

// Processor time of the process and of its children that ended (the run's worker processes).
double cpuWithWorkers()
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return BenchClock::processCpu() + double(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
           double(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
}

ParsingRun::Request request(const QStringList &files, int jobs)
{
    ParsingRun::Request request;
    request.files.reserve(files.size());
    for (const QString &path : files)
        request.files.append({path, QFileInfo(path).fileName()});
    request.templates = {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt")};
    request.options = {true, true, jobs};
    return request;
}

qint64 cellChars(const ResultGrid &grid)
{
    qint64 chars = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            chars += grid.cell(r, c).size();
    return chars;
}

void writeCsv(const ResultGrid &grid, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    CsvWriter().write(grid, file, [](int) {});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const PassArguments arguments(argc, argv);
    const int jobs = int(arguments.number("--jobs", 1));
    LanguageChanger translator;
    const ResellerDataLoader::Result resellers =
        ResellerDataLoader({QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/")},
                           QStringLiteral("/nonexistent"), translator)
            .load();
    const ParsingRun::Request run =
        request(readFileList(arguments.path("--files"), arguments.number("--from", 0),
                             arguments.number("--count", -1), int(arguments.number("--repeat", 1))),
                jobs);
    SilentPrompter prompter;
    ParsingObserver observer;
    ResultGrid grid;

    PassReport report;
    report.set("rss_kb", double(BenchMemory::statusKb("VmRSS:")));
    BenchMemory::resetPeak();
    const double cpu = cpuWithWorkers();
    const double ownCpu = BenchClock::processCpu();
    report.set("start", BenchClock::wall());
    ParsingRun({prompter, translator, resellers.data, observer}).run(run, grid);
    report.set("end", BenchClock::wall());
    report.set("cpu", cpuWithWorkers() - cpu);
    report.set("cpu_here", BenchClock::processCpu() - ownCpu);
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);
    report.set("worker_peak_kb", double(workers.ru_maxrss));
    report.set("peak_kb", double(BenchMemory::statusKb("VmHWM:")));
    report.set("rows", grid.rowCount());
    report.set("columns", grid.columnCount());
    report.set("chars", double(cellChars(grid)));
    const QString csv = arguments.path("--csv");
    if (!csv.isEmpty())
        writeCsv(grid, csv);
    report.print();
    return 0;
}
