// The parsing run on generated order mail with a 20-rule template, in one process:
//  - the floor: a bare GMime parse of the same files (as bench_loading);
//  - the run file by file (--jobs 1) and on worker threads (--jobs N);
//  - the peer: the same rules in Python's standard library (parse_peer.py, Debian's
//    /usr/bin/python3), whose CSV is compared with ours;
//  - memory: the peak resident size a run adds, on the corpus and on a few large messages.
//
//   bench_parsing [--count 20000] [--rounds 3] [--seed S] [--jobs 2] [--peer 0|1]
//                 [--large-count 100] [--large-size 4000000] [--slice 2000]
//   bench_parsing --count 2000 --rounds 5 --pass serial   # one pass only, for perf
//                                                          # (floor, serial or parallel)
//   bench_parsing --count 2000 --corpus DIR                # keeps the corpus, the peer's file
//                                                          # list and both CSV files in DIR
#include "BenchClock.h"
#include "BenchMemory.h"
#include "export/CsvWriter.h"
#include "GMimeFloor.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "MailCorpus.h"
#include "parsing/ParsingObserver.h"
#include "parsing/ParsingRun.h"
#include "resellers/ResellerDataLoader.h"
#include "SilentPrompter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <vector>

namespace {

struct Options {
    int count = 20000;
    int rounds = 3;
    std::uint64_t seed = 20240305;
    int jobs = 2;
    bool peer = true;
    int largeCount = 100;
    int largeSize = 4000000;
    int slice = 2000; // files per slice of a round; 0: the whole corpus at once
    // Points into argv, which lives as long as the process; null means the full set of
    // measurements.
    const char *pass = nullptr;
    QString corpus; // a folder that keeps the corpus; a temporary one when empty
};

// Takes the arguments in pairs of name and value. An unknown name is skipped together with its
// value, and a last name without a value is ignored, so "--count 500 --jobs" sets the count and
// leaves jobs at 2.
Options parseOptions(int argc, char *argv[])
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto is = [&](const char *name) {
            return std::strcmp(argv[i], name) == 0;
        };
        // Computed for text options too, which do not use it. Text without a leading number gives
        // 0, so "--peer no" turns the peer off just as "--peer 0" does.
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (is("--count"))
            o.count = int(value);
        else if (is("--rounds"))
            o.rounds = int(value);
        else if (is("--seed"))
            o.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (is("--jobs"))
            o.jobs = int(value);
        else if (is("--peer"))
            o.peer = value != 0;
        else if (is("--large-count"))
            o.largeCount = int(value);
        else if (is("--large-size"))
            o.largeSize = int(value);
        else if (is("--slice"))
            o.slice = int(value);
        else if (is("--pass"))
            o.pass = argv[i + 1];
        else if (is("--corpus"))
            o.corpus = QString::fromLocal8Bit(argv[i + 1]);
    }
    return o;
}

struct RunResult {
    double wall = 0;
    double cpu = 0;
    double peakMb = 0; // peak resident size added by the run, grid included
    int rows = 0;
    // Counted in UTF-16 units, so the reports double it to get bytes.
    qint64 gridChars = 0;
    // Filled only when the caller asks run() to keep it.
    QByteArray csv;
};

// Loads the reseller data once and uses it for its runs, so that loading stays out of the measured
// times. Each run gets a fresh grid, prompter and observer.
class Bench {
public:
    // loader() reads m_translator, which works here because that member is declared before
    // m_loaded and so is already constructed. Swapping the two declarations would hand the loader
    // an object that does not exist yet.
    Bench() : m_loaded(loader().load()) {}

    RunResult run(const QStringList &files, int jobs, bool keepCsv) const
    {
        ParsingRun::Request request;
        for (const QString &path : files)
            request.files.append({path, QFileInfo(path).fileName()});
        request.templates = {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt")};
        request.options = {true, true, jobs};
        SilentPrompter prompter;
        ParsingObserver observer;
        ResultGrid grid;
        // The current size is the base line, and resetting the peak afterwards keeps an earlier,
        // larger run from being counted as this one's.
        const long before = BenchMemory::statusKb("VmRSS:");
        BenchMemory::resetPeak();
        const double wall = BenchClock::wall();
        // With one job the clock of this thread is enough. Worker threads do not show in it, so
        // more jobs need the clock of the whole process. The reading after the run has to use the
        // same clock as this one.
        const double cpu = jobs > 1 ? BenchClock::processCpu() : BenchClock::threadCpu();
        ParsingRun({prompter, m_translator, m_loaded.data, observer}).run(request, grid);
        RunResult result;
        result.cpu = (jobs > 1 ? BenchClock::processCpu() : BenchClock::threadCpu()) - cpu;
        result.wall = BenchClock::wall() - wall;
        // Read while the grid is still alive and before the CSV is built, so the peak includes the
        // grid but not the CSV text. With 100 MB before and a peak of 150 MB, the result is 50.
        result.peakMb = double(BenchMemory::statusKb("VmHWM:") - before) / 1024.0;
        result.rows = grid.rowCount();
        // Counting the text and writing the CSV come after the clocks are read, so neither adds to
        // the run's time.
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                result.gridChars += grid.cell(r, c).size();
        if (keepCsv) {
            QBuffer buffer(&result.csv);
            buffer.open(QIODevice::WriteOnly);
            CsvWriter().write(grid, buffer, [](int) {});
        }
        return result;
    }

private:
    ResellerDataLoader loader() const
    {
        return ResellerDataLoader({QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/")},
                                  QStringLiteral("/nonexistent"), m_translator);
    }

    LanguageChanger m_translator;
    ResellerDataLoader::Result m_loaded;
};

struct PeerResult {
    double wall = 0;
    double cpu = 0;
    QByteArray csv;
};

// User plus system time of the child processes that have ended and been waited for; a child still
// running is not in it. Callers take the difference of two readings, the second after the wait.
double childrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

PeerResult runPeer(const QString &folder, const QStringList &files)
{
    QFile list(folder + QStringLiteral("/files.txt"));
    if (!list.open(QIODevice::WriteOnly))
        std::exit(1);
    // One path per line, with a newline after the last one as well.
    list.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closing writes out what QFile still buffers; the peer opens the list by name and could
    // otherwise find it incomplete.
    list.close();
    PeerResult result;
    const double cpu = childrenCpu();
    const double wall = BenchClock::wall();
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/parse_peer.py"),
                QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt"),
                QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/resellers.json"), list.fileName()});
    // Waits without a time limit. The wait also lets the child's CPU time enter the second
    // childrenCpu() reading, so that reading must stay below this line.
    peer.waitForFinished(-1);
    result.wall = BenchClock::wall() - wall;
    result.cpu = childrenCpu() - cpu;
    result.csv = peer.readAllStandardOutput();
    // A failed peer is reported but does not end the benchmark; the result carries whatever it
    // printed up to then.
    if (peer.exitCode() != 0)
        std::fprintf(stderr, "peer failed: %s\n", peer.readAllStandardError().constData());
    return result;
}

// Rows of the two CSV texts that are the same, line by line.
int sameRows(const QByteArray &ours, const QByteArray &theirs, int *rows)
{
    // Compares by position, so a row that only one side has shifts the rows after it and they
    // count as different. The loop starts at 1 to leave out the header. The text ends with a
    // newline, so the split gives an empty last piece: a header and two rows make 4 pieces, and 4
    // - 2 = 2 rows. Empty pieces do not count as the same.
    const QList<QByteArray> a = ours.split('\n');
    const QList<QByteArray> b = theirs.split('\n');
    int same = 0;
    for (qsizetype i = 1; i < std::min(a.size(), b.size()); ++i)
        same += a[i] == b[i] && !a[i].isEmpty();
    *rows = int(a.size()) - 2;
    return same;
}

// The three passes of one round, in CPU and wall-clock seconds.
struct RoundTimes {
    double floorCpu = 0;
    double floorWall = 0;
    double parallelFloorWall = 0;
    double serialCpu = 0;
    double serialWall = 0;
    double parallelCpu = 0;
    double parallelWall = 0;
    int rows = 0;
    qint64 gridChars = 0;
};

// The floor, the run file by file and the run on worker threads over the same files, a slice at a
// time and in turn (in alternating order), so that a machine whose speed drifts while the round
// runs (a shared one) slows the three alike.
RoundTimes timeRound(const Bench &bench, const QStringList &files, const Options &o)
{
    RoundTimes t;
    // A slice of 0 or less takes the whole corpus in one step. With no files the step may be 0,
    // but the loop is then not entered and the division by it below is not reached.
    const qsizetype step = o.slice > 0 ? o.slice : files.size();
    for (qsizetype from = 0; from < files.size(); from += step) {
        // The last slice may be shorter: 5000 files in steps of 2000 give slices of 2000, 2000 and
        // 1000.
        const QStringList slice = files.mid(from, step);
        // Times the bare parse twice, on this thread and then on o.jobs threads. The second shows
        // how far the machine itself gains from threads, as a measure for the gain of the run.
        const auto floor = [&] {
            const double cpu = BenchClock::threadCpu();
            const double wall = BenchClock::wall();
            bareGMimeParse(slice);
            t.floorCpu += BenchClock::threadCpu() - cpu;
            t.floorWall += BenchClock::wall() - wall;
            const double parallelWall = BenchClock::wall();
            bareGMimeParseOnThreads(slice, o.jobs);
            t.parallelFloorWall += BenchClock::wall() - parallelWall;
        };
        const auto serial = [&] {
            const RunResult run = bench.run(slice, 1, false);
            t.serialCpu += run.cpu;
            t.serialWall += run.wall;
            // Rows and characters are taken from this pass only; the parallel pass parses the same
            // files and would double them.
            t.rows += run.rows;
            t.gridChars += run.gridChars;
        };
        const auto parallel = [&] {
            const RunResult run = bench.run(slice, o.jobs, false);
            t.parallelCpu += run.cpu;
            t.parallelWall += run.wall;
        };
        // The slice's index decides the order: slices 0, 2, 4 begin with the floor and slices 1,
        // 3, 5 with the parallel run.
        if ((from / step) % 2 == 0) {
            floor();
            serial();
            parallel();
        } else {
            parallel();
            serial();
            floor();
        }
    }
    return t;
}

void measureThroughput(const Bench &bench, const QStringList &files, const Options &o)
{
    std::vector<double> floorRates, serialRates, serialWall, parallelWall, floorRatios, jobRatios,
        floorJobRatios;
    // Declared outside the loop because the grid line at the end prints the rows and characters of
    // the last round. The other figures are collected per round in the vectors.
    RoundTimes t;
    for (int round = 0; round < o.rounds; ++round) {
        t = timeRound(bench, files, o);
        floorRates.push_back(o.count / t.floorCpu);
        serialRates.push_back(o.count / t.serialCpu);
        serialWall.push_back(o.count / t.serialWall);
        parallelWall.push_back(o.count / t.parallelWall);
        // Times are divided the other way round than speeds: if the floor needs 2 s and the run 4
        // s, the run reaches 2 / 4 = 0.50 of the floor's speed. In the same way, 10 s with one job
        // and 5 s with several give 2.00 in the line below.
        floorRatios.push_back(t.floorCpu / t.serialCpu);
        jobRatios.push_back(t.serialWall / t.parallelWall);
        floorJobRatios.push_back(t.floorWall / t.parallelFloorWall);
        std::printf("round %d: floor %.0f msg/s; 1 job %.0f msg/s CPU, %.0f msg/s wall "
                    "(%.2f of the floor); %d jobs %.0f msg/s wall (%.2f of 1 job), %.0f msg/s CPU; "
                    "the floor on %d threads %.2f of 1\n",
                    round + 1, floorRates.back(), serialRates.back(), serialWall.back(),
                    floorRatios.back(), o.jobs, parallelWall.back(), jobRatios.back(),
                    o.count / t.parallelCpu, o.jobs, floorJobRatios.back());
    }
    using BenchClock::median;
    // Each figure is a median of its own, so a printed ratio need not equal the quotient of the
    // two printed rates.
    std::printf("median: floor %.0f msg/s CPU; 1 job %.0f msg/s CPU (%.2f of the floor; target "
                "0.70), %.0f msg/s wall; %d jobs %.0f msg/s wall (%.2f of 1 job; target 1.60)\n",
                median(floorRates), median(serialRates), median(floorRatios), median(serialWall),
                o.jobs, median(parallelWall), median(jobRatios));
    std::printf("the bare GMime parse on %d threads: %.2f of 1 thread (wall)\n", o.jobs,
                median(floorJobRatios));
    std::printf("grid: %d rows, %.1f MB of cell text\n", t.rows, double(t.gridChars) * 2 / 1e6);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Compares the serial run's CSV with that of the parallel run and then with the peer's. The first
// comparison is byte for byte, so rows in another order make it "NO"; the second counts matching
// lines.
void measurePeer(const Bench &bench, const QString &folder, const QStringList &files, int jobs,
                 bool keepCsv)
{
    const RunResult ours = bench.run(files, 1, true);
    std::printf("%d jobs: the same CSV as 1 job: %s\n", jobs,
                bench.run(files, jobs, true).csv == ours.csv ? "yes" : "NO");
    const PeerResult peer = runPeer(folder, files);
    // Only for a corpus folder named by the user; files in the temporary folder would be removed
    // at the end anyway.
    if (keepCsv) {
        writeFile(folder + QStringLiteral("/quorvix.csv"), ours.csv);
        writeFile(folder + QStringLiteral("/peer.csv"), peer.csv);
    }
    int rows = 0;
    const int same = sameRows(ours.csv, peer.csv, &rows);
    // The peer's times cover its whole process, from the start of Python to its CSV output. Ours
    // cover the parsing run alone, without loading the reseller data or writing the CSV.
    std::printf("peer (Python %s): %.1f s wall, %.1f s CPU; Quorvix 1 job %.2f s wall, %.2f s "
                "CPU: %.1f times faster in CPU time (target 15), %.1f in wall time; %d of %d rows "
                "the same\n",
                "3", peer.wall, peer.cpu, ours.wall, ours.cpu, peer.cpu / ours.cpu,
                peer.wall / ours.wall, same, rows);
}

void measureMemory(const Bench &bench, const QStringList &files, const Options &o)
{
    // Removed with the large messages when the function returns, also when the main corpus is
    // kept.
    QTemporaryDir largeFolder;
    MailCorpus large(o.seed, MailCorpus::Mix::Parsing);
    // Has to be set before writeFiles(), which generates the messages.
    large.setPadding(o.largeSize);
    qint64 largeBytes = 0;
    const QStringList largeFiles = large.writeFiles(largeFolder.path(), o.largeCount, &largeBytes);
    for (int jobs : {1, o.jobs}) {
        // The grid of this run is gone before the next one starts, and run() takes a new base
        // line, so the two peaks are measured separately.
        const RunResult corpus = bench.run(files, jobs, false);
        const RunResult big = bench.run(largeFiles, jobs, false);
        std::printf("memory, %d job(s): %d messages -> +%.1f MB peak (%d rows, %.1f MB of cell "
                    "text); %d messages of %.1f MB (%.0f MB in all) -> +%.1f MB peak (%d rows)\n",
                    jobs, o.count, corpus.peakMb, corpus.rows, double(corpus.gridChars) * 2 / 1e6,
                    o.largeCount, double(largeBytes) / o.largeCount / 1e6, double(largeBytes) / 1e6,
                    big.peakMb, big.rows);
    }
}

// Repeats one pass alone, so that a profiler sees nothing else.
void measurePass(const Bench &bench, const QStringList &files, const Options &o)
{
    const bool floor = std::strcmp(o.pass, "floor") == 0;
    // A name other than "floor" and "parallel" runs the serial pass, and the report still prints
    // the name as it was given.
    const int jobs = std::strcmp(o.pass, "parallel") == 0 ? o.jobs : 1;
    for (int round = 0; round < o.rounds; ++round) {
        const double wall = BenchClock::wall();
        // The process clock serves all passes here, as the parallel one does its work on other
        // threads too.
        const double cpu = BenchClock::processCpu();
        if (floor)
            bareGMimeParse(files);
        else
            bench.run(files, jobs, false);
        std::printf("%s: %.0f msg/s wall, %.0f msg/s CPU\n", o.pass,
                    o.count / (BenchClock::wall() - wall),
                    o.count / (BenchClock::processCpu() - cpu));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options o = parseOptions(argc, argv);
    // Created even when a corpus folder is given, but then left empty; it is removed with its
    // contents when main() returns.
    QTemporaryDir temporary;
    const QString folder = o.corpus.isEmpty() ? temporary.path() : o.corpus;
    QDir().mkpath(folder);
    MailCorpus corpus(o.seed, MailCorpus::Mix::Parsing);
    qint64 bytes = 0;
    const QStringList files = corpus.writeFiles(folder, o.count, &bytes);
    // The load average comes from a temporary byte array that lives until the whole printf call is
    // finished, so the pointer from constData() is valid while it prints. Storing that pointer for
    // later use would leave it dangling.
    std::printf("corpus: %d messages, %.1f MB, seed %llu; load average %s\n", o.count,
                double(bytes) / 1e6, static_cast<unsigned long long>(o.seed),
                [] {
                    QFile load(QStringLiteral("/proc/loadavg"));
                    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed()
                                                          : QByteArray("?");
                }()
                    .constData());
    Bench bench;
    bareGMimeParse(files); // warms the page cache
    // The result is dropped: this run only gets the costs of a first run out of the way before
    // anything is timed.
    bench.run(files, 1, false);
    // A single pass ends the program here, without the comparison, memory and peer measurements,
    // which would blur a profile.
    if (o.pass) {
        measurePass(bench, files, o);
        return 0;
    }
    measureThroughput(bench, files, o);
    // Follows the throughput rounds, so the process has already grown by then; run() therefore
    // reports what is added to the size at its start, not the total.
    measureMemory(bench, files, o);
    if (o.peer)
        measurePeer(bench, folder, files, o.jobs, !o.corpus.isEmpty());
    return 0;
}
