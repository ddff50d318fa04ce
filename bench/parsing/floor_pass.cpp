// One pass of the bare GMime floor (GMimeFloor) in a process of its own, with the C library's
// allocator: the files of a list read and parsed into their MIME trees, on one thread or more.
//
//   bench_parsing_floor --files LIST [--from A] [--count N] [--threads T]
//
// Prints a PassReport: start, end (CLOCK_MONOTONIC), cpu (the process's processor time between
// them), messages.
#include "BenchClock.h"
#include "GMimeFloor.h"
#include "PassArguments.h"
#include "PassReport.h"

int main(int argc, char *argv[])
{
    const PassArguments arguments(argc, argv);
    const QStringList files = readFileList(arguments.path("--files"), arguments.number("--from", 0),
                                           arguments.number("--count", -1));
    const int threads = int(arguments.number("--threads", 1));
    PassReport report;
    const double cpu = BenchClock::processCpu();
    report.set("start", BenchClock::wall());
    const qint64 parsed =
        threads > 1 ? bareGMimeParseOnThreads(files, threads) : bareGMimeParse(files);
    report.set("end", BenchClock::wall());
    report.set("cpu", BenchClock::processCpu() - cpu);
    report.set("messages", double(parsed));
    report.print();
    return 0;
}
