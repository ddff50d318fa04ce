// Loading throughput, single-threaded, in messages per CPU second: the message loader
// (MessageLoader::load, every fact of a message) against the floor, a bare GMime parse of the same
// files (read the file, build the MIME tree, nothing else). Between the two, the MIME reader alone
// (MimeReader::read: header facts and message lines, without the raw lines), to show where the time
// goes. Every pass reads the files from disk, warmed in the page cache first.
//
//   bench_loading [--count N] [--rounds R] [--seed S] [--mix loading|parsing]
//                 [--pass floor|mime|loader]
//
// With --pass, only that pass runs (R times, after the warm-up), for counting its cycles and
// instructions with `perf stat`: those figures hold even when other work shares the machine.
#include "BenchClock.h"
#include "GMimeFloor.h"
#include "mail/MessageLoader.h"
#include "mail/MimeReader.h"
#include "MailCorpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Options {
    int count = 20000;
    int rounds = 5;
    std::uint64_t seed = 20240305;
    const char *pass = nullptr;
    MailCorpus::Mix mix = MailCorpus::Mix::Loading;
};

Options parseOptions(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0)
            options.count = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--pass") == 0)
            options.pass = argv[i + 1];
        else if (std::strcmp(argv[i], "--mix") == 0 && std::strcmp(argv[i + 1], "parsing") == 0)
            options.mix = MailCorpus::Mix::Parsing;
    }
    return options;
}

qint64 readMime(const QStringList &files)
{
    qint64 lines = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            lines += MimeReader::read(file.readAll()).lines.size();
    }
    return lines;
}

qint64 loadAll(const QStringList &files)
{
    qint64 lines = 0;
    for (const QString &path : files) {
        const MessageLoadResult result = MessageLoader::load(path);
        if (result.ok())
            lines += result.message().lines.size();
    }
    return lines;
}

// Messages whose facts MimeReader::read() gives as GMime given every byte does (readWhole()).
qsizetype sameAsWhole(const QStringList &files)
{
    qsizetype same = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        same += MimeReader::read(bytes) == MimeReader::readWhole(bytes);
    }
    return same;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <class Pass> Timing timed(Pass pass, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = BenchClock::threadCpu();
    volatile qint64 sink = pass(files);
    (void)sink;
    return {double(timer.nsecsElapsed()) / 1e9, BenchClock::threadCpu() - cpuStart};
}

} // namespace

int main(int argc, char *argv[])
{
    const Options options = parseOptions(argc, argv);
    QTemporaryDir folder;
    qint64 bytes = 0;
    MailCorpus corpus(options.seed, options.mix);
    const QStringList files = corpus.writeFiles(folder.path(), options.count, &bytes);
    std::printf("corpus: %d messages, %.1f MB, seed %llu\n", options.count, double(bytes) / 1e6,
                static_cast<unsigned long long>(options.seed));

    bareGMimeParse(files); // warms the page cache
    loadAll(files);        // and the loader's one-time set-up
    std::printf("MIME reader: the same facts as with the whole message for %lld of %d messages\n",
                static_cast<long long>(sameAsWhole(files)), options.count);

    if (options.pass) {
        qint64 (*pass)(const QStringList &) = std::strcmp(options.pass, "floor") == 0
                                                  ? bareGMimeParse
                                              : std::strcmp(options.pass, "mime") == 0 ? readMime
                                                                                       : loadAll;
        for (int round = 0; round < options.rounds; ++round) {
            const Timing t = timed(pass, files);
            std::printf("%s: %.0f msg/s wall, %.0f msg/s CPU\n", options.pass,
                        options.count / t.wall, options.count / t.cpu);
        }
        return 0;
    }

    // Rates in messages per CPU second and ratios to the floor, wall clock in brackets.
    std::vector<double> floorRates, mimeRates, loaderRates, mimeRatios, ratios, wallRatios;
    for (int round = 0; round < options.rounds; ++round) {
        // Alternate the order of the passes, so that none always runs on a cooler machine.
        Timing floor, mime, loader;
        if (round % 2 == 0) {
            floor = timed(bareGMimeParse, files);
            mime = timed(readMime, files);
            loader = timed(loadAll, files);
        } else {
            loader = timed(loadAll, files);
            mime = timed(readMime, files);
            floor = timed(bareGMimeParse, files);
        }
        floorRates.push_back(options.count / floor.cpu);
        mimeRates.push_back(options.count / mime.cpu);
        loaderRates.push_back(options.count / loader.cpu);
        mimeRatios.push_back(floor.cpu / mime.cpu);
        ratios.push_back(floor.cpu / loader.cpu);
        wallRatios.push_back(floor.wall / loader.wall);
        std::printf("round %d: floor %.0f msg/s, MIME reader %.0f msg/s (%.2f), loader %.0f msg/s "
                    "(%.2f; wall clock %.2f)\n",
                    round + 1, floorRates.back(), mimeRates.back(), mimeRatios.back(),
                    loaderRates.back(), ratios.back(), wallRatios.back());
    }
    const double ratio = BenchClock::median(ratios);
    std::printf("median: floor %.0f msg/s, MIME reader %.0f msg/s (%.2f), loader %.0f msg/s, "
                "loader/floor %.2f (wall clock %.2f; target 0.80: %s)\n",
                BenchClock::median(floorRates), BenchClock::median(mimeRates),
                BenchClock::median(mimeRatios), BenchClock::median(loaderRates), ratio,
                BenchClock::median(wallRatios), ratio >= 0.8 ? "met" : "missed");
    return 0;
}
