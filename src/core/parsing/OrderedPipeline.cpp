#include "OrderedPipeline.h"

#include "WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {
// Where one item in flight stands.
enum class Stage : std::uint8_t { Free, Work1, Done1, Work2, Done2 };
} // namespace

OrderedPipeline::OrderedPipeline(int threads, qsizetype window, int idleInterval)
    : m_threads(threads), m_window(std::max<qsizetype>(window, 1)), m_idleInterval(idleInterval)
{
}

qsizetype OrderedPipeline::runHere(qsizetype count, const Stages &stages) const
{
    for (qsizetype item = 0; item < count; ++item) {
        stages.work1(item);
        stages.sequence1(item);
        stages.work2(item);
        if (!stages.sequence2(item))
            return item;
    }
    return count;
}

qsizetype OrderedPipeline::run(qsizetype count, const Stages &stages) const
{
    if (m_threads <= 1)
        return runHere(count, stages);

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(m_idleInterval);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Stage> ring(static_cast<size_t>(m_window), Stage::Free);
    const auto at = [&](qsizetype item) -> Stage & {
        return ring[static_cast<size_t>(item % m_window)];
    };
    const auto finish = [&](qsizetype item, Stage done) {
        {
            const std::lock_guard lock(mutex);
            at(item) = done;
        }
        changed.notify_one();
    };

    qsizetype started = 0;   // work1 posted for items before it
    qsizetype sequenced = 0; // sequence1 taken for items before it
    qsizetype finished = 0;  // sequence2 taken for items before it
    auto lastIdle = Clock::now();
    // Declared after what its tasks use, so that it is destroyed (its threads joined) first.
    WorkerPool pool(m_threads);
    std::unique_lock lock(mutex);
    while (finished < count) {
        for (; started < count && started < finished + m_window; ++started) {
            at(started) = Stage::Work1;
            pool.post([&, item = started] {
                stages.work1(item);
                finish(item, Stage::Done1);
            });
        }
        if (Clock::now() - lastIdle >= interval) {
            lock.unlock();
            stages.idle();
            lock.lock();
            lastIdle = Clock::now();
        }
        if (sequenced < started && at(sequenced) == Stage::Done1) {
            at(sequenced) = Stage::Work2;
            const qsizetype item = sequenced++;
            lock.unlock();
            stages.sequence1(item);
            // Urgent: the sooner an item is done, the sooner its storage is free again.
            pool.post(
                [&, item] {
                    stages.work2(item);
                    finish(item, Stage::Done2);
                },
                true);
            lock.lock();
        } else if (finished < sequenced && at(finished) == Stage::Done2) {
            lock.unlock();
            const bool goOn = stages.sequence2(finished);
            lock.lock();
            if (!goOn)
                break;
            at(finished++) = Stage::Free;
        } else {
            changed.wait_until(lock, lastIdle + interval);
        }
    }
    return finished;
}
