// Parsing a mailbox against the same messages as separate files, in one process: the loading
// benchmark's message mix, written once as files and once as one mbox file, each parsed by the
// parsing run with the 20-rule template of the parsing benchmark, with 1 job and with 2, taking
// turns (the order changes every round, so that a shared machine's drift hits both alike).
// Reported: messages per second (wall and CPU), mbox against files, and the memory a run holds:
// its peak resident size above the size before it, and the part of that peak held only while
// it ran (peak less what stays after it: the grid). Freed memory is handed back to the system
// (malloc_trim) before and after each run, so that runs in one process do not hide each other's
// peaks.
//
//   bench_mailbox [--count 100000] [--rounds 2] [--seed S] [--folder DIR]
//   bench_mailbox --write-mbox PATH --count N     # writes an mbox of N messages and ends
//   bench_mailbox --mbox PATH [--jobs 2]          # parses that mbox once, for time and memory
//   bench_mailbox --scan PATH                     # finds the messages of that mbox, then also
//                                                 # reads each one's bytes, without parsing
#include "BenchClock.h"
#include "BenchMemory.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageFileReader.h"
#include "mail/mailbox/FileRange.h"
#include "mail/mailbox/FromQuoting.h"
#include "mail/mailbox/MessageSequence.h"
#include "MailCorpus.h"
#include "parsing/ParsingObserver.h"
#include "parsing/ParsingRun.h"
#include "resellers/ResellerDataLoader.h"
#include "SilentPrompter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Options {
    int count = 100000;
    int rounds = 2;
    std::uint64_t seed = 20240305;
    int jobs = 2;
    QString folder;    // keeps the corpus; a temporary folder when empty
    QString writeMbox; // only write an mbox there
    QString mbox;      // only parse this mbox
    QString scan;      // only scan this mbox
};

Options parseOptions(int argc, char *argv[])
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto is = [&](const char *name) {
            return std::strcmp(argv[i], name) == 0;
        };
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (is("--count"))
            o.count = value.toInt();
        else if (is("--rounds"))
            o.rounds = value.toInt();
        else if (is("--seed"))
            o.seed = value.toULongLong();
        else if (is("--jobs"))
            o.jobs = value.toInt();
        else if (is("--folder"))
            o.folder = value;
        else if (is("--write-mbox"))
            o.writeMbox = value;
        else if (is("--mbox"))
            o.mbox = value;
        else if (is("--scan"))
            o.scan = value;
    }
    return o;
}

// One message as an mbox file holds it: an envelope line, its "From " lines quoted, an empty
// line after it.
QByteArray mboxEntry(const QByteArray &message)
{
    QByteArray entry = "From orders@shop.example Sat Jan  3 01:05:34 1996\n";
    qsizetype start = 0;
    while (start < message.size()) {
        const qsizetype newline = message.indexOf('\n', start);
        const qsizetype end = newline < 0 ? message.size() : newline + 1;
        qsizetype quotes = start;
        while (quotes < end && message.at(quotes) == '>')
            ++quotes;
        if (QByteArrayView(message).sliced(quotes, end - quotes).startsWith("From "))
            entry += '>';
        entry += QByteArrayView(message).sliced(start, end - start);
        start = end;
    }
    if (!entry.endsWith('\n'))
        entry += '\n';
    return entry + '\n';
}

struct Corpus {
    QStringList files;
    QString mbox;
    qint64 bytes = 0;
};

// Writes the messages as files into `folder` and, when `mbox` is given, into that mbox too.
Corpus writeCorpus(const Options &o, const QString &folder, const QString &mbox)
{
    Corpus corpus;
    corpus.mbox = mbox;
    MailCorpus messages(o.seed, MailCorpus::Mix::Loading);
    QFile box(mbox);
    if (!box.open(QIODevice::WriteOnly))
        std::exit(1);
    for (int i = 0; i < o.count; ++i) {
        const QByteArray message = messages.next();
        if (!folder.isEmpty()) {
            const QString path = QDir(folder).filePath(
                QStringLiteral("mail-%1.eml").arg(i, 6, 10, QLatin1Char('0')));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
                std::exit(1);
            corpus.files << path;
        }
        const QByteArray entry = mboxEntry(message);
        if (box.write(entry) != entry.size())
            std::exit(1);
        corpus.bytes += message.size();
    }
    return corpus;
}

struct RunResult {
    double wall = 0;
    double cpu = 0;
    double peakMb = 0;      // peak resident size above the size before the run
    double transientMb = 0; // the part of it gone once the run is over (the grid stays)
    int rows = 0;
    QByteArray rowsDigest; // every row but its "File Name" cell
};

class Bench {
public:
    Bench()
        : m_loaded(ResellerDataLoader({QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/")},
                                      QStringLiteral("/nonexistent"), m_translator)
                       .load())
    {
    }

    RunResult run(const QList<ParsingFile> &entries, int jobs) const
    {
        ParsingRun::Request request;
        request.files = entries;
        request.templates = {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt")};
        request.options = {true, true, jobs};
        SilentPrompter prompter;
        ParsingObserver observer;
        RunResult result;
        {
            ResultGrid grid;
            // What earlier runs freed goes back to the system first, so that this run's peak
            // shows; and again after it, so that what stays is what the grid holds.
            malloc_trim(0);
            const long before = BenchMemory::statusKb("VmRSS:");
            BenchMemory::resetPeak();
            const double wall = BenchClock::wall();
            const double cpu = BenchClock::processCpu();
            ParsingRun({prompter, m_translator, m_loaded.data, observer}).run(request, grid);
            result.cpu = BenchClock::processCpu() - cpu;
            result.wall = BenchClock::wall() - wall;
            const long peak = BenchMemory::statusKb("VmHWM:");
            malloc_trim(0);
            result.peakMb = double(peak - before) / 1024.0;
            result.transientMb = double(peak - BenchMemory::statusKb("VmRSS:")) / 1024.0;
            result.rows = grid.rowCount();
            QCryptographicHash digest(QCryptographicHash::Sha256);
            for (int r = 0; r < grid.rowCount(); ++r) {
                for (int c = 1; c < grid.columnCount(); ++c)
                    digest.addData(grid.cell(r, c).toUtf8() + '\x1f');
                digest.addData("\n");
            }
            result.rowsDigest = digest.result();
        }
        return result;
    }

private:
    LanguageFileReader m_translator;
    ResellerDataLoader::Result m_loaded;
};

QList<ParsingFile> entriesOf(const QStringList &paths)
{
    QList<ParsingFile> entries;
    for (const QString &path : paths)
        entries.append({path, QFileInfo(path).fileName()});
    return entries;
}

void print(const char *what, int jobs, int count, const RunResult &r)
{
    std::printf(
        "  %-5s %d job(s): %6.1f s wall %6.0f msg/s, %6.1f s CPU %6.0f msg/s; peak +%.1f MB, "
        "%.1f MB of it only while running (the rest is the grid); %d rows\n",
        what, jobs, r.wall, count / r.wall, r.cpu, count / r.cpu, r.peakMb, r.transientMb, r.rows);
}

void compare(const Bench &bench, const Corpus &corpus, const Options &o)
{
    const QList<ParsingFile> files = entriesOf(corpus.files);
    const QList<ParsingFile> mbox = entriesOf({corpus.mbox});
    std::vector<double> wallRatios[3], cpuRatios[3];
    bool sameRows = true;
    for (int round = 0; round < o.rounds; ++round) {
        std::printf("round %d\n", round + 1);
        for (int jobs : {1, o.jobs}) {
            RunResult asFiles, asMbox;
            if (round % 2 == 0) {
                asFiles = bench.run(files, jobs);
                asMbox = bench.run(mbox, jobs);
            } else {
                asMbox = bench.run(mbox, jobs);
                asFiles = bench.run(files, jobs);
            }
            print("files", jobs, o.count, asFiles);
            print("mbox", jobs, o.count, asMbox);
            sameRows =
                sameRows && asFiles.rowsDigest == asMbox.rowsDigest && asFiles.rows == asMbox.rows;
            wallRatios[jobs].push_back(asFiles.wall / asMbox.wall);
            cpuRatios[jobs].push_back(asFiles.cpu / asMbox.cpu);
            std::printf("  mbox / files speed, %d job(s): %.2f wall, %.2f CPU (target 0.90)\n",
                        jobs, wallRatios[jobs].back(), cpuRatios[jobs].back());
        }
    }
    for (int jobs : {1, o.jobs}) {
        std::printf("median, %d job(s): mbox / files speed %.2f wall, %.2f CPU\n", jobs,
                    BenchClock::median(wallRatios[jobs]), BenchClock::median(cpuRatios[jobs]));
    }
    std::printf("the same rows from the mbox as from the files: %s\n", sameRows ? "yes" : "NO");
}

// The share of a run that finding an mbox's messages and reading their bytes takes.
void timeScan(const QString &path)
{
    for (const bool read : {false, true}) {
        const double wall = BenchClock::wall();
        const double cpu = BenchClock::processCpu();
        qint64 messages = 0;
        qint64 bytes = 0;
        const std::unique_ptr<MessageSequence> sequence = MessageSequence::open(path, {});
        while (const std::optional<SourceMessage> message = sequence->next()) {
            ++messages;
            if (read) {
                std::variant<QByteArray, QString> range =
                    FileRange::read(message->path, message->offset, message->length);
                if (QByteArray *got = std::get_if<QByteArray>(&range)) {
                    FromQuoting::undo(*got);
                    bytes += got->size();
                }
            }
        }
        std::printf("%s: %lld messages (%.1f MB) in %.2f s wall, %.2f s CPU\n",
                    read ? "found, bytes read and unquoted" : "found",
                    static_cast<long long>(messages), double(bytes) / 1e6,
                    BenchClock::wall() - wall, BenchClock::processCpu() - cpu);
    }
}

const char *loadAverage()
{
    static QByteArray text;
    QFile load(QStringLiteral("/proc/loadavg"));
    text = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
    return text.constData();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options o = parseOptions(argc, argv);
    if (!o.writeMbox.isEmpty()) {
        const Corpus corpus = writeCorpus(o, {}, o.writeMbox);
        std::printf("wrote %d messages, %.1f MB of messages, to %s\n", o.count,
                    double(corpus.bytes) / 1e6, qPrintable(o.writeMbox));
        return 0;
    }
    if (!o.scan.isEmpty()) {
        timeScan(o.scan);
        return 0;
    }
    Bench bench;
    if (!o.mbox.isEmpty()) {
        std::printf("%s: %.1f MB; load average %s\n", qPrintable(o.mbox),
                    double(QFileInfo(o.mbox).size()) / 1e6, loadAverage());
        const RunResult r = bench.run(entriesOf({o.mbox}), o.jobs);
        print("mbox", o.jobs, r.rows, r);
        return 0;
    }
    QTemporaryDir temporary;
    const QString folder = o.folder.isEmpty() ? temporary.path() : o.folder;
    const QString files = folder + QStringLiteral("/files");
    QDir().mkpath(files);
    const Corpus corpus = writeCorpus(o, files, folder + QStringLiteral("/Corpus.mbox"));
    std::printf("corpus: %d messages, %.1f MB as files, an mbox of %.1f MB, seed %llu; "
                "load average %s\n",
                o.count, double(corpus.bytes) / 1e6, double(QFileInfo(corpus.mbox).size()) / 1e6,
                static_cast<unsigned long long>(o.seed), loadAverage());
    // Warms the page cache with both.
    bench.run(entriesOf({corpus.mbox}), o.jobs);
    bench.run(entriesOf(corpus.files), o.jobs);
    compare(bench, corpus, o);
    return 0;
}
