// The parsing run on generated order mail with a 20-rule template, against the bare GMime floor
// and a Python peer. Every pass runs in a process of its own, the passes of a round taking turns
// (in reversed order every other round), so that the floor keeps the C library's allocator
// whatever the programs link:
//  - the floor (bench_parsing_floor): a bare GMime parse of the same files, on one thread, on
//    --jobs threads of one process, and as --jobs processes at once, each on its share of the
//    files (what the machine gives when nothing is shared);
//  - the run (bench_parsing_run, linked like the programs) file by file (1 job) and on --jobs
//    worker threads;
//  - the peer: the same rules in Python's standard library (parse_peer.py, Debian's
//    /usr/bin/python3), whose CSV is compared with ours;
//  - memory: the peak resident size a run adds, on the corpus, on a few large messages and, with
//    --grid-rows, on a grid of that many rows (the corpus listed as often as it takes).
//
//   bench_parsing [--count 20000] [--rounds 3] [--seed S] [--jobs 2] [--peer 0|1]
//                 [--large-count 100] [--large-size 4000000] [--grid-rows 0] [--corpus DIR]
//                 [--preload LIB]
//   bench_parsing --count 2000 --rounds 5 --pass floor|serial|parallel   # one pass only, for perf
//
// --preload puts LIB into LD_PRELOAD of the run's processes only (to try an allocator); --corpus
// keeps the corpus, the file lists and the CSV files in DIR.
#include "BenchClock.h"
#include "MailCorpus.h"
#include "PassArguments.h"
#include "PassReport.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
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
    int gridRows = 0;
    QString pass;
    QString corpus;  // a folder that keeps the corpus; a temporary one when empty
    QString preload; // LD_PRELOAD of the run's processes
};

Options parseOptions(const PassArguments &arguments)
{
    Options o;
    o.count = int(arguments.number("--count", o.count));
    o.rounds = int(arguments.number("--rounds", o.rounds));
    if (const char *seed = arguments.text("--seed"))
        o.seed = std::strtoull(seed, nullptr, 10);
    o.jobs = int(arguments.number("--jobs", o.jobs));
    o.peer = arguments.number("--peer", 1) != 0;
    o.largeCount = int(arguments.number("--large-count", o.largeCount));
    o.largeSize = int(arguments.number("--large-size", o.largeSize));
    o.gridRows = int(arguments.number("--grid-rows", o.gridRows));
    o.pass = arguments.path("--pass");
    o.corpus = arguments.path("--corpus");
    o.preload = arguments.path("--preload");
    return o;
}

QByteArray loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
}

// Busy time of the processors this process may run on, in seconds, from /proc/stat: what every
// process of the machine did there. Beside the passes' own processor time it tells how much other
// work shared the processors during a round.
double busyProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    double busy = 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QByteArray &line : stat.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] == ' ')
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        const int cpu = fields[0].mid(3).toInt();
        if (fields.size() < 8 || !CPU_ISSET(cpu, &allowed))
            continue;
        // user nice system idle iowait irq softirq: all but idle and iowait
        for (int i : {1, 2, 3, 6, 7})
            busy += fields[i].toDouble() / tick;
    }
    return busy;
}

// Starts and waits for the passes' processes.
class Passes {
public:
    explicit Passes(const Options &o) : m_preload(o.preload) {}

    // One process of `program` (a binary beside this one); ends the benchmark when it fails.
    PassReport one(const char *program, const QStringList &arguments) const
    {
        return together(program, {arguments});
    }

    // A process of `program` for each argument list, all at once: start is the first start, end
    // the last end, cpu the sum.
    PassReport together(const char *program, const std::vector<QStringList> &argumentLists) const
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList &arguments : argumentLists) {
            processes.push_back(std::make_unique<QProcess>());
            QProcess &process = *processes.back();
            if (!m_preload.isEmpty() && QByteArrayView(program) == "bench_parsing_run") {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("LD_PRELOAD"), m_preload);
                process.setProcessEnvironment(environment);
            }
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QCoreApplication::applicationDirPath() + u'/' +
                              QString::fromLatin1(program),
                          arguments);
        }
        PassReport joined;
        for (const std::unique_ptr<QProcess> &process : processes) {
            process->waitForFinished(-1);
            if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
                std::fprintf(stderr, "%s failed\n", program);
                std::exit(1);
            }
            const PassReport report = PassReport::parse(process->readAllStandardOutput());
            joined.set("start", joined.has("start")
                                    ? std::min(joined.value("start"), report.value("start"))
                                    : report.value("start"));
            joined.set("end", std::max(joined.value("end"), report.value("end")));
            joined.set("cpu", joined.value("cpu") + report.value("cpu"));
            for (const char *name :
                 {"rows", "columns", "chars", "rss_kb", "peak_kb", "worker_peak_kb"})
                joined.set(name, report.value(name));
        }
        return joined;
    }

private:
    QString m_preload;
};

double wallOf(const PassReport &report)
{
    return report.value("end") - report.value("start");
}

double peakMb(const PassReport &run)
{
    return (run.value("peak_kb") - run.value("rss_kb")) / 1024.0;
}

QStringList listArguments(const QString &list)
{
    return {QStringLiteral("--files"), list};
}

QStringList jobsArguments(const QString &list, int jobs)
{
    return listArguments(list) + QStringList{QStringLiteral("--jobs"), QString::number(jobs)};
}

// The times of one round's passes, in seconds.
struct Round {
    PassReport floor, floorThreads, floorProcesses, serial, parallel;
};

Round timeRound(const Passes &passes, const QString &list, const Options &o, bool reversed)
{
    Round r;
    std::vector<QStringList> shares;
    const int share = (o.count + o.jobs - 1) / o.jobs;
    for (int j = 0; j < o.jobs; ++j) {
        shares.push_back(listArguments(list) +
                         QStringList{QStringLiteral("--from"), QString::number(j * share),
                                     QStringLiteral("--count"), QString::number(share)});
    }
    const std::vector<std::function<void()>> steps{
        [&] { r.floor = passes.one("bench_parsing_floor", listArguments(list)); },
        [&] { r.serial = passes.one("bench_parsing_run", jobsArguments(list, 1)); },
        [&] { r.floorProcesses = passes.together("bench_parsing_floor", shares); },
        [&] { r.parallel = passes.one("bench_parsing_run", jobsArguments(list, o.jobs)); },
        [&] {
            r.floorThreads =
                passes.one("bench_parsing_floor",
                           listArguments(list) +
                               QStringList{QStringLiteral("--threads"), QString::number(o.jobs)});
        },
    };
    for (size_t i = 0; i < steps.size(); ++i)
        steps[reversed ? steps.size() - 1 - i : i]();
    return r;
}

struct Medians {
    double parallelWall = 0; // of the run on --jobs threads
};

Medians measureThroughput(const Passes &passes, const QString &list, const Options &o)
{
    using BenchClock::median;
    std::vector<double> floorRate, serialRate, serialVsFloor, serialVsFloorWall, parallelRate,
        scaling, floorProcessScaling, relativeScaling, floorThreadScaling, parallelVsProcesses,
        parallelWall;
    for (int round = 0; round < o.rounds; ++round) {
        const double busyBefore = busyProcessors();
        const double wallBefore = BenchClock::wall();
        const Round r = timeRound(passes, list, o, round % 2 == 1);
        const double own = r.floor.value("cpu") + r.floorThreads.value("cpu") +
                           r.floorProcesses.value("cpu") + r.serial.value("cpu") +
                           r.parallel.value("cpu");
        const double other = std::max(0.0, busyProcessors() - busyBefore - own);
        floorRate.push_back(o.count / r.floor.value("cpu"));
        serialRate.push_back(o.count / r.serial.value("cpu"));
        serialVsFloor.push_back(r.floor.value("cpu") / r.serial.value("cpu"));
        serialVsFloorWall.push_back(wallOf(r.floor) / wallOf(r.serial));
        parallelRate.push_back(o.count / wallOf(r.parallel));
        parallelWall.push_back(wallOf(r.parallel));
        scaling.push_back(wallOf(r.serial) / wallOf(r.parallel));
        floorProcessScaling.push_back(wallOf(r.floor) / wallOf(r.floorProcesses));
        relativeScaling.push_back(scaling.back() / floorProcessScaling.back());
        floorThreadScaling.push_back(wallOf(r.floor) / wallOf(r.floorThreads));
        parallelVsProcesses.push_back(wallOf(r.floorProcesses) / wallOf(r.parallel));
        std::printf(
            "round %d (load %s; other work on these processors: %.0f %% of one over the round): "
            "floor %.0f msg/s CPU; 1 job %.0f msg/s CPU, %.2f of the floor "
            "(wall %.2f); %d jobs %.0f msg/s wall, %.2f of 1 job (CPU %.2f s against %.2f s); "
            "the floor as %d processes %.2f of 1, on %d threads %.2f of 1; %d jobs scale %.2f "
            "of the %d processes and go %.2f times as fast\n",
            round + 1, loadAverage().constData(), 100 * other / (BenchClock::wall() - wallBefore),
            floorRate.back(), serialRate.back(), serialVsFloor.back(), serialVsFloorWall.back(),
            o.jobs, parallelRate.back(), scaling.back(), r.parallel.value("cpu"),
            r.serial.value("cpu"), o.jobs, floorProcessScaling.back(), o.jobs,
            floorThreadScaling.back(), o.jobs, relativeScaling.back(), o.jobs,
            parallelVsProcesses.back());
    }
    std::printf("median: floor %.0f msg/s CPU; 1 job %.0f msg/s CPU, %.2f of the floor (target "
                "1.20; wall %.2f); %d jobs %.0f msg/s wall, %.2f of 1 job (target 1.80)\n",
                median(floorRate), median(serialRate), median(serialVsFloor),
                median(serialVsFloorWall), o.jobs, median(parallelRate), median(scaling));
    std::printf("median: the floor as %d processes on its shares %.2f of 1 process, on %d threads "
                "of one process %.2f; %d jobs scale %.2f of the %d processes (target 0.90) and go "
                "%.2f times as fast\n",
                o.jobs, median(floorProcessScaling), o.jobs, median(floorThreadScaling), o.jobs,
                median(relativeScaling), o.jobs, median(parallelVsProcesses));
    return {median(parallelWall)};
}

void measureMemory(const Passes &passes, const QString &list, const QString &largeList,
                   const Options &o, qint64 largeBytes)
{
    for (int jobs : {1, o.jobs}) {
        const PassReport corpus = passes.one("bench_parsing_run", jobsArguments(list, jobs));
        const PassReport big = passes.one("bench_parsing_run", jobsArguments(largeList, jobs));
        std::printf("memory, %d job(s): %d messages -> +%.1f MB peak (%.0f rows, %.1f MB of cell "
                    "text); %d messages of %.1f MB (%.0f MB in all) -> +%.1f MB peak (%.0f rows); "
                    "largest worker process %.1f and %.1f MB\n",
                    jobs, o.count, peakMb(corpus), corpus.value("rows"),
                    corpus.value("chars") * 2 / 1e6, o.largeCount,
                    double(largeBytes) / o.largeCount / 1e6, double(largeBytes) / 1e6, peakMb(big),
                    big.value("rows"), corpus.value("worker_peak_kb") / 1024.0,
                    big.value("worker_peak_kb") / 1024.0);
    }
}

// The peak a run adds with a grid of at least `o.gridRows` rows, by row and by cell beyond the
// cells' text (UTF-16, 2 bytes a code unit, as the grid's cells hand it out).
void measureLargeGrid(const Passes &passes, const QString &list, const Options &o,
                      double rowsPerCorpus)
{
    const int repeat = int(std::ceil(o.gridRows / rowsPerCorpus));
    const PassReport run = passes.one(
        "bench_parsing_run", jobsArguments(list, o.jobs) +
                                 QStringList{QStringLiteral("--repeat"), QString::number(repeat)});
    const double rows = run.value("rows");
    const double cells = rows * run.value("columns");
    const double peak = (run.value("peak_kb") - run.value("rss_kb")) * 1024.0;
    const double text = run.value("chars") * 2;
    std::printf("grid of %.0f rows x %.0f columns (%.0f messages, %d jobs, %.0f msg/s wall): +%.0f "
                "MB peak, %.1f MB of cell text; %.0f bytes a row, %.1f bytes a cell beyond its "
                "text (target 100)\n",
                rows, run.value("columns"), double(repeat) * o.count, o.jobs,
                double(repeat) * o.count / wallOf(run), peak / 1e6, text / 1e6, peak / rows,
                (peak - text) / cells);
}

QString writeList(const QString &folder, const QString &name, const QStringList &files)
{
    QFile list(folder + u'/' + name);
    if (!list.open(QIODevice::WriteOnly))
        std::exit(1);
    list.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
    return list.fileName();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// User plus system time of the child processes that have ended and been waited for; a child still
// running is not in it. Callers take the difference of two readings, the second after the wait.
double childrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

void measurePeer(const Passes &passes, const QString &folder, const QString &list, const Options &o,
                 const Medians &medians)
{
    const QString serialCsv = folder + QStringLiteral("/quorvix.csv");
    const QString parallelCsv = folder + QStringLiteral("/quorvix-jobs.csv");
    const PassReport serial =
        passes.one("bench_parsing_run",
                   jobsArguments(list, 1) + QStringList{QStringLiteral("--csv"), serialCsv});
    passes.one("bench_parsing_run",
               jobsArguments(list, o.jobs) + QStringList{QStringLiteral("--csv"), parallelCsv});
    const QByteArray ours = readFile(serialCsv);
    std::printf("%d jobs: the same CSV as 1 job: %s\n", o.jobs,
                readFile(parallelCsv) == ours ? "yes" : "NO");
    if (!o.peer)
        return;
    const double cpu = childrenCpu();
    const double wall = BenchClock::wall();
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/parse_peer.py"),
                QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt"),
                QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/resellers.json"), list});
    peer.waitForFinished(-1);
    const double peerWall = BenchClock::wall() - wall;
    const double peerCpu = childrenCpu() - cpu;
    const QByteArray theirs = peer.readAllStandardOutput();
    if (peer.exitCode() != 0)
        std::fprintf(stderr, "peer failed: %s\n", peer.readAllStandardError().constData());
    QFile peerCsv(folder + QStringLiteral("/peer.csv"));
    if (peerCsv.open(QIODevice::WriteOnly))
        peerCsv.write(theirs);
    int rows = 0;
    const int same = sameRows(ours, theirs, &rows);
    std::printf("peer (Python 3, one process): %.1f s wall, %.1f s CPU; Quorvix %d jobs %.2f s "
                "wall (median of the rounds): %.1f times as fast (target 15); 1 job %.2f s CPU: "
                "%.1f times in CPU time; %d of %d rows the same\n",
                peerWall, peerCpu, o.jobs, medians.parallelWall, peerWall / medians.parallelWall,
                serial.value("cpu"), peerCpu / serial.value("cpu"), same, rows);
}

// Repeats one pass alone, so that a profiler sees nothing else.
void measurePass(const Passes &passes, const QString &list, const Options &o)
{
    for (int round = 0; round < o.rounds; ++round) {
        const PassReport report =
            o.pass == u"floor"
                ? passes.one("bench_parsing_floor", listArguments(list))
                : passes.one("bench_parsing_run",
                             jobsArguments(list, o.pass == u"parallel" ? o.jobs : 1));
        std::printf("%s: %.0f msg/s wall, %.0f msg/s CPU\n", qPrintable(o.pass),
                    o.count / wallOf(report), o.count / report.value("cpu"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options o = parseOptions(PassArguments(argc, argv));
    QTemporaryDir temporary;
    const QString folder = o.corpus.isEmpty() ? temporary.path() : o.corpus;
    QDir().mkpath(folder);
    MailCorpus corpus(o.seed, MailCorpus::Mix::Parsing);
    qint64 bytes = 0;
    const QString list =
        writeList(folder, QStringLiteral("files.txt"), corpus.writeFiles(folder, o.count, &bytes));
    // The files reach the disk before anything is measured: writing back freshly written files
    // while the passes read them takes the processors from them, unevenly.
    ::sync();
    std::printf("corpus: %d messages, %.1f MB, seed %llu; load average %s\n", o.count,
                double(bytes) / 1e6, static_cast<unsigned long long>(o.seed),
                loadAverage().constData());
    std::fflush(stdout);
    const Passes passes(o);
    passes.one("bench_parsing_floor", listArguments(list)); // warms the page cache
    if (!o.pass.isEmpty()) {
        measurePass(passes, list, o);
        return 0;
    }
    const Medians medians = measureThroughput(passes, list, o);
    std::fflush(stdout);

    QTemporaryDir largeFolder;
    MailCorpus large(o.seed, MailCorpus::Mix::Parsing);
    large.setPadding(o.largeSize);
    qint64 largeBytes = 0;
    const QString largeList =
        writeList(largeFolder.path(), QStringLiteral("files.txt"),
                  large.writeFiles(largeFolder.path(), o.largeCount, &largeBytes));
    ::sync();
    measureMemory(passes, list, largeList, o, largeBytes);
    std::fflush(stdout);
    measurePeer(passes, folder, list, o, medians);
    if (o.gridRows > 0) {
        std::fflush(stdout);
        const PassReport once = passes.one("bench_parsing_run", jobsArguments(list, o.jobs));
        measureLargeGrid(passes, list, o, once.value("rows"));
    }
    std::printf("load average at the end %s\n", loadAverage().constData());
    return 0;
}
