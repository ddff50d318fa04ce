/*
 * Feeds OrderedPipeline with small recording stages and checks what they saw. An item passes
 * work1, sequence1, work2 and sequence2; the work stages may run on several threads and touch only
 * the item's own slot or guarded data, while the sequence stages use plain shared variables and so
 * depend on the ordering under test. The tests cover one thread and several, the window, an end by
 * sequence2 or by produce, and the idle calls.
 */
#include "parsing/OrderedPipeline.h"

#include <atomic>
#include <mutex>
#include <numeric>
#include <QTest>
#include <thread>
#include <vector>

// The ordering that the parallel parsing run rests on: steps in item order, one at a time, the
// second ones on the calling thread; a bounded number of items in flight; an early end that drops
// what has not started.
class TestOrderedPipeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsComeInItemOrder_data();
    void stepsComeInItemOrder();
    void itemsInFlightStayWithinTheWindow();
    void falseEndsTheRun_data();
    void falseEndsTheRun();
    void idleIsCalledWhileWaiting();
    void producedItemsEndTheRun_data();
    void producedItemsEndTheRun();
};

void TestOrderedPipeline::stepsComeInItemOrder_data()
{
    QTest::addColumn<int>("threads");
    // With 1 the calling thread does all the work itself, which has to give the same results as
    // several threads.
    QTest::newRow("calling thread only") << 1;
    QTest::newRow("two threads") << 2;
    QTest::newRow("five threads") << 5;
}

void TestOrderedPipeline::stepsComeInItemOrder()
{
    QFETCH(int, threads);
    constexpr qsizetype count = 500;
    const std::thread::id caller = std::this_thread::get_id();
    // One slot per item: different threads write different elements, so no lock is needed.
    std::vector<int> value(count, 0);
    QList<qsizetype> first;
    QList<qsizetype> second;
    int carried = 0; // state one item leaves for the next, as the rule list
    std::atomic<int> inFirst{0};
    bool firstAlone = true;
    bool secondOnCaller = true;
    OrderedPipeline::Stages stages;
    stages.work1 = [&](qsizetype i, int) {
        // Uneven work, so that items finish out of order.
        if (i % 7 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        value[size_t(i)] = int(i);
    };
    stages.sequence1 = [&](qsizetype i) {
        // The counter is raised on entry and lowered on exit, so a second call running at the same
        // time would see 2 and clear the flag.
        firstAlone = firstAlone && ++inFirst == 1;
        first << i;
        // Carries a running sum that depends on the order: items 0 to 4 add 0, 1, 2, 0, 1 and
        // store 0, 1, 3, 3, 4, which work2 doubles to 0, 2, 6, 6, 8.
        carried += value[size_t(i)] % 3;
        value[size_t(i)] = carried;
        --inFirst;
    };
    stages.work2 = [&](qsizetype i, int) {
        value[size_t(i)] *= 2;
    };
    stages.sequence2 = [&](qsizetype i) {
        secondOnCaller = secondOnCaller && std::this_thread::get_id() == caller;
        second << i;
        return true;
    };
    stages.idle = [] {
    };
    QCOMPARE(OrderedPipeline(threads, 6).run(count, stages), count);
    QVERIFY(firstAlone);
    QVERIFY(secondOnCaller);
    QList<qsizetype> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(first, expected);
    QCOMPARE(second, expected);
    int running = 0;
    // Works the same sum out again in a plain loop; a value differs if a stage was left out,
    // repeated or run out of order for some item.
    for (qsizetype i = 0; i < count; ++i) {
        running += int(i) % 3;
        QCOMPARE(value[size_t(i)], running * 2);
    }
}

void TestOrderedPipeline::itemsInFlightStayWithinTheWindow()
{
    constexpr qsizetype window = 4;
    std::atomic<qsizetype> committed{0};
    std::atomic<qsizetype> widest{0};
    OrderedPipeline::Stages stages;
    stages.work1 = [&](qsizetype i, int) {
        // Counts the items from the first uncommitted one up to i: with 3 committed, item 6 makes
        // 6 - 3 + 1 = 4, just the window.
        const qsizetype ahead = i - committed.load() + 1;
        qsizetype seen = widest.load();
        // Keeps the maximum without a lock: a failed exchange loads the current value into `seen`,
        // and the loop ends once that is no smaller than `ahead`.
        while (ahead > seen && !widest.compare_exchange_weak(seen, ahead)) {
        }
    };
    stages.sequence1 = [](qsizetype) {
    };
    stages.work2 = [](qsizetype, int) {
        // Slows the items down before their commit, so that work1 can get ahead of it.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
    stages.sequence2 = [&](qsizetype i) {
        committed = i + 1;
        return true;
    };
    stages.idle = [] {
    };
    QCOMPARE(OrderedPipeline(3, window).run(300, stages), 300);
    // Shows that items really overlapped; otherwise the upper bound would hold without testing
    // anything.
    QVERIFY(widest.load() >= 2);
    QVERIFY2(widest.load() <= window, QByteArray::number(widest.load()));
}

void TestOrderedPipeline::falseEndsTheRun_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("calling thread only") << 1;
    QTest::newRow("four threads") << 4;
}

void TestOrderedPipeline::falseEndsTheRun()
{
    QFETCH(int, threads);
    std::mutex mutex;
    QList<qsizetype> worked;
    QList<qsizetype> committed;
    OrderedPipeline::Stages stages;
    stages.work1 = [&](qsizetype i, int) {
        // work1 may run on several threads at once, and QList has no locking of its own.
        const std::lock_guard lock(mutex);
        worked << i;
    };
    stages.sequence1 = [](qsizetype) {
    };
    stages.work2 = [](qsizetype, int) {
    };
    stages.sequence2 = [&](qsizetype i) {
        committed << i;
        return i != 5;
    };
    stages.idle = [] {
    };
    // The item that answers false is not counted: sequence2 ran for six items, 0 to 5, but the
    // result is 5.
    QCOMPARE(OrderedPipeline(threads, 8).run(1000, stages), 5);
    QCOMPARE(committed, (QList<qsizetype>{0, 1, 2, 3, 4, 5}));
    // Work ran at most a window ahead of the end.
    QVERIFY(std::all_of(worked.cbegin(), worked.cend(), [](qsizetype i) { return i < 5 + 8; }));
}

void TestOrderedPipeline::idleIsCalledWhileWaiting()
{
    int idles = 0;
    OrderedPipeline::Stages stages;
    // Sleeps long enough for the calling thread to have to wait for items, which is when idle is
    // due. The number of calls depends on timing, so only more than none is asked for.
    stages.work1 = [](qsizetype, int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    stages.sequence1 = [](qsizetype) {
    };
    stages.work2 = [](qsizetype, int) {
    };
    stages.sequence2 = [](qsizetype) {
        return true;
    };
    stages.idle = [&] {
        ++idles;
    };
    QCOMPARE(OrderedPipeline(2, 2, 1).run(6, stages), 6);
    QVERIFY(idles > 0);
}

void TestOrderedPipeline::producedItemsEndTheRun_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("calling thread only") << 1 << qsizetype(123);
    QTest::newRow("three threads") << 3 << qsizetype(123);
    QTest::newRow("three threads, no item") << 3 << qsizetype(0);
}

// Items made known one at a time, their number unknown until produce() says there is no more:
// on the calling thread, in order, at most a window ahead of the commits.
void TestOrderedPipeline::producedItemsEndTheRun()
{
    QFETCH(int, threads);
    QFETCH(qsizetype, count);
    constexpr qsizetype window = 5;
    const std::thread::id caller = std::this_thread::get_id();
    QList<qsizetype> produced;
    QList<qsizetype> committed;
    bool onCaller = true;
    bool withinWindow = true;
    OrderedPipeline::Stages stages;
    stages.produce = [&](qsizetype i) {
        // produce and sequence2 both belong on the calling thread, so they can share `committed`
        // without a lock.
        onCaller = onCaller && std::this_thread::get_id() == caller;
        // With nothing committed yet and a window of 5, only items 0 to 4 may be asked for.
        withinWindow = withinWindow && i < committed.size() + window;
        produced << i;
        return i < count;
    };
    stages.work1 = [](qsizetype, int) {
    };
    stages.sequence1 = [](qsizetype) {
    };
    stages.work2 = [](qsizetype, int) {
    };
    stages.sequence2 = [&](qsizetype i) {
        committed << i;
        return true;
    };
    stages.idle = [] {
    };
    QCOMPARE(OrderedPipeline(threads, window).run(stages), count);
    // One more than count because produce is also called for the index that it refuses: a count of
    // 0 gives one call, for item 0, and no commit.
    QList<qsizetype> expected(count + 1);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(produced, expected); // the last call said there was no item
    expected.removeLast();
    QCOMPARE(committed, expected);
    QVERIFY(onCaller);
    QVERIFY(withinWindow);
}

QTEST_GUILESS_MAIN(TestOrderedPipeline)
#include "tst_orderedpipeline.moc"
