// Parsing the messages of a folder on a local IMAP server against the same messages as separate
// files, in one process: the parsing mix of the corpus generator, appended to a throwaway Dovecot
// (started as the tests start it) and written as files, each parsed by the parsing run with the
// 20-rule template of the parsing benchmark on 2 jobs, taking turns (the order changes every
// round). Reported: messages per second, IMAP against files (target: at least 0.5), over TLS
// (imaps://) and without it (imap:// to 127.0.0.1), and the peak memory above the size before
// each run.
//
//   bench_imap [--count 10000] [--rounds 2] [--jobs 2] [--seed S]
//              [--only files|imaps|imap|imaps-fetch|imap-fetch] [--server-cpus 2,3]
//              [--mail mdbox|maildir]
//
// With --server-cpus, the server runs on those processors (as a server on another machine
// would), off those of the benchmark (taskset). The server keeps its mail as --mail says: in
// Dovecot's format of many messages to a file (mdbox, as servers of many users do), or a file for
// each message (maildir, as the tests do).
// With --only, every round parses that source alone, or with "-fetch" only fetches the folder's
// messages without parsing them (for a profiler attached once the folder is filled).
#include "BenchClock.h"
#include "BenchMemory.h"
#include "DovecotTestServer.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageFileReader.h"
#include "mail/imap/FolderStates.h"
#include "mail/imap/ImapPasswords.h"
#include "mail/imap/ImapSources.h"
#include "mail/imap/TrustedCertificates.h"
#include "MailCorpus.h"
#include "parsing/ParsingObserver.h"
#include "parsing/ParsingRun.h"
#include "resellers/ResellerDataLoader.h"
#include "SilentPrompter.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Options {
    int count = 10000;
    int rounds = 2;
    int jobs = 2;
    std::uint64_t seed = 20261218;
    QString only;                // empty: every source
    QList<int> serverProcessors; // empty: those of the benchmark
    DovecotTestServer::Storage storage = DovecotTestServer::Storage::Mdbox;
};

Options parseOptions(int argc, char *argv[])
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--count") == 0)
            o.count = value.toInt();
        else if (std::strcmp(argv[i], "--rounds") == 0)
            o.rounds = value.toInt();
        else if (std::strcmp(argv[i], "--jobs") == 0)
            o.jobs = value.toInt();
        else if (std::strcmp(argv[i], "--seed") == 0)
            o.seed = value.toULongLong();
        else if (std::strcmp(argv[i], "--only") == 0)
            o.only = value;
        else if (std::strcmp(argv[i], "--mail") == 0)
            o.storage = value == u"maildir" ? DovecotTestServer::Storage::Maildir
                                            : DovecotTestServer::Storage::Mdbox;
        else if (std::strcmp(argv[i], "--server-cpus") == 0) {
            for (const QString &processor : value.split(QLatin1Char(',')))
                o.serverProcessors << processor.toInt();
        }
    }
    return o;
}

class BenchPassword : public ImapPasswords {
public:
    std::optional<QString> password(const ImapUrl &) override
    {
        return DovecotTestServer::password();
    }
};

struct RunResult {
    double wall = 0;
    double cpu = 0;       // of this process
    double serverCpu = 0; // of the server's processes
    double peakMb = 0;
    int rows = 0;
};

class Bench {
public:
    Bench(const TrustedCertificates &trusted, const DovecotTestServer &server)
        : m_server(server),
          m_loaded(ResellerDataLoader({QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/")},
                                      QStringLiteral("/nonexistent"), m_translator)
                       .load()),
          m_trusted(trusted), m_states(QString())
    {
    }

    RunResult run(const QList<ParsingFile> &entries, int jobs)
    {
        ParsingRun::Request request;
        request.files = entries;
        request.templates = {QStringLiteral(QUORVIX_BENCH_DIR "/parsing/rules20.txt")};
        request.options = {true, true, jobs};
        SilentPrompter prompter;
        ParsingObserver observer;
        ImapSources sources({m_passwords, m_trusted, m_states, prompter, m_translator}, {});
        ResultGrid grid;
        RunResult result = measured([&] {
            ParsingRun({prompter, m_translator, m_loaded.data, observer}, sources)
                .run(request, grid);
        });
        result.rows = grid.rowCount();
        return result;
    }

    // Only the messages of the folder `entry`, fetched and dropped: the rate of the transfer.
    RunResult fetch(const ParsingFile &entry)
    {
        SilentPrompter prompter;
        ImapSources sources({m_passwords, m_trusted, m_states, prompter, m_translator}, {});
        int messages = 0;
        RunResult result = measured([&] {
            const std::unique_ptr<MessageSequence> sequence = sources.open(entry.path, {});
            while (std::optional<SourceMessage> item = sequence->next())
                messages += item->readable ? 1 : 0;
        });
        result.rows = messages;
        return result;
    }

private:
    template <typename Work> RunResult measured(Work work)
    {
        RunResult result;
        malloc_trim(0);
        const long before = BenchMemory::statusKb("VmRSS:");
        BenchMemory::resetPeak();
        const double serverCpu = m_server.cpuSeconds();
        const double cpu = BenchClock::processCpu();
        const double wall = BenchClock::wall();
        work();
        result.wall = BenchClock::wall() - wall;
        result.cpu = BenchClock::processCpu() - cpu;
        result.serverCpu = m_server.cpuSeconds() - serverCpu;
        result.peakMb = double(BenchMemory::statusKb("VmHWM:") - before) / 1024.0;
        return result;
    }

    const DovecotTestServer &m_server;
    LanguageFileReader m_translator;
    ResellerDataLoader::Result m_loaded;
    BenchPassword m_passwords;
    const TrustedCertificates &m_trusted;
    FolderStates m_states;
};

void print(const char *what, int count, const RunResult &r)
{
    std::printf("  %-6s %6.2f s wall %7.0f msg/s; processor %.2f s here, %.2f s server; "
                "peak +%.1f MB; %d rows\n",
                what, r.wall, count / r.wall, r.cpu, r.serverCpu, r.peakMb, r.rows);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options o = parseOptions(argc, argv);
    DovecotTestServer server;
    if (const QString cause = server.start(o.storage); !cause.isEmpty()) {
        std::fprintf(stderr, "cannot start Dovecot: %s\n", qPrintable(cause));
        return 1;
    }
    if (!o.serverProcessors.isEmpty() && !server.setProcessors(o.serverProcessors)) {
        std::fprintf(stderr, "cannot move the server to the processors given\n");
        return 1;
    }
    QTemporaryDir dir;
    MailCorpus corpus(o.seed, MailCorpus::Mix::Parsing);
    qint64 bytes = 0;
    const QStringList paths = corpus.writeFiles(dir.path(), o.count, &bytes);
    QList<QByteArray> messages;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        messages << file.readAll();
    }
    const double appendStart = BenchClock::wall();
    if (const QString cause = server.append(QStringLiteral("INBOX"), messages); !cause.isEmpty()) {
        std::fprintf(stderr, "cannot fill the folder: %s\n", qPrintable(cause));
        return 1;
    }
    messages.clear();
    std::printf("%d messages, %.1f MB; appended over IMAP in %.1f s\n", o.count,
                double(bytes) / 1048576.0, BenchClock::wall() - appendStart);

    TrustedCertificates trusted(dir.filePath(QStringLiteral("trusted.json")));
    trusted.trust(QStringLiteral("127.0.0.1"), server.fingerprint());
    Bench bench(trusted, server);
    QList<ParsingFile> files;
    for (const QString &path : paths)
        files.append({path, QFileInfo(path).fileName()});
    const QList<ParsingFile> tls{{server.url(QStringLiteral("INBOX")), QStringLiteral("INBOX")}};
    const QList<ParsingFile> plain{
        {server.url(QStringLiteral("INBOX"), false), QStringLiteral("INBOX")}};
    const QHash<QString, const QList<ParsingFile> *> sources{{QStringLiteral("files"), &files},
                                                             {QStringLiteral("imaps"), &tls},
                                                             {QStringLiteral("imap"), &plain}};
    if (!o.only.isEmpty()) {
        const bool fetchOnly = o.only.endsWith(QLatin1String("-fetch"));
        const QList<ParsingFile> *only = sources.value(fetchOnly ? o.only.chopped(6) : o.only);
        if (!only || (fetchOnly && only == &files)) {
            std::fprintf(stderr, "--only takes files, imaps, imap, imaps-fetch or imap-fetch\n");
            return 2;
        }
        for (int round = 0; round < o.rounds; ++round) {
            std::printf("round %d, %d job(s)\n", round + 1, o.jobs);
            std::fflush(stdout);
            print(qPrintable(o.only), o.count,
                  fetchOnly ? bench.fetch(only->first()) : bench.run(*only, o.jobs));
        }
        return 0;
    }
    std::vector<double> tlsRatios, plainRatios;
    for (int round = 0; round < o.rounds; ++round) {
        std::printf("round %d, %d job(s)\n", round + 1, o.jobs);
        RunResult asFiles, overTls, overPlain;
        if (round % 2 == 0) {
            asFiles = bench.run(files, o.jobs);
            overTls = bench.run(tls, o.jobs);
            overPlain = bench.run(plain, o.jobs);
        } else {
            overPlain = bench.run(plain, o.jobs);
            overTls = bench.run(tls, o.jobs);
            asFiles = bench.run(files, o.jobs);
        }
        print("files", o.count, asFiles);
        print("imaps", o.count, overTls);
        print("imap", o.count, overPlain);
        std::printf("  IMAP / files speed: %.2f over TLS, %.2f without (target 0.50)\n",
                    asFiles.wall / overTls.wall, asFiles.wall / overPlain.wall);
        if (asFiles.rows != overTls.rows || asFiles.rows != overPlain.rows)
            std::printf("  ROW COUNTS DIFFER\n");
        tlsRatios.push_back(asFiles.wall / overTls.wall);
        plainRatios.push_back(asFiles.wall / overPlain.wall);
    }
    if (!tlsRatios.empty()) {
        std::printf("median IMAP / files speed over %d rounds: %.2f over TLS, %.2f without\n",
                    o.rounds, BenchClock::median(tlsRatios), BenchClock::median(plainRatios));
    }
    return 0;
}
