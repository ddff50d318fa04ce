#include "mail/MessageLoader.h"
#include "TestEnvironment.h"

#include <latch>
#include <QDirIterator>
#include <QTest>
#include <thread>
#include <vector>

// Loading on several threads at once gives the same messages as loading one file after the
// other. The threads start together before anything else in this process has loaded a file, so
// that they also meet in the first-time set-up of the libraries.
class TestConcurrentLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameResultsAsOneByOne();
};

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3;

QStringList fixtureFiles()
{
    QStringList files;
    QDirIterator it(TestEnvironment::dataDir() + QStringLiteral("/mail"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

LoadedMessage load(const QString &path)
{
    MessageLoadResult result = MessageLoader::load(path);
    return result.ok() ? result.takeMessage() : LoadedMessage();
}

} // namespace

void TestConcurrentLoading::sameResultsAsOneByOne()
{
    const QStringList files = fixtureFiles();
    QVERIFY(files.size() > 40);

    // Each thread loads every file kRounds times, starting at a different file.
    std::vector<std::vector<LoadedMessage>> loaded(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<LoadedMessage> &mine = loaded[t];
            mine.resize(files.size());
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                for (qsizetype i = 0; i < files.size(); ++i) {
                    const qsizetype index = (i + t * files.size() / kThreads) % files.size();
                    mine[index] = load(files[index]);
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    for (qsizetype i = 0; i < files.size(); ++i) {
        const LoadedMessage alone = load(files[i]);
        for (int t = 0; t < kThreads; ++t)
            QVERIFY2(loaded[t][i] == alone, qPrintable(files[i]));
    }
}

QTEST_GUILESS_MAIN(TestConcurrentLoading)
#include "tst_concurrentloading.moc"
