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

// The items in flight, shared by the calling thread and the workers; every member is read and
// written under `mutex`.
//
// A worker that finishes an item wakes the calling thread only when that thread waits for this
// very item: the next item to sequence, or the next one to commit when no item is in its work1
// (otherwise the end of that work1 wakes it, and it commits whatever is done by then). So the
// calling thread, which shares the processors with the workers, wakes about once per item.
struct Flight {
    explicit Flight(qsizetype window) : ring(static_cast<size_t>(window), Stage::Free) {}

    Stage &at(qsizetype item) { return ring[static_cast<size_t>(item) % ring.size()]; }

    void finish(qsizetype item, Stage done)
    {
        bool awaited = false;
        {
            const std::lock_guard lock(mutex);
            at(item) = done;
            awaited =
                done == Stage::Done1 ? item == sequenced : item == finished && sequenced == started;
        }
        if (awaited)
            changed.notify_one();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Stage> ring;
    qsizetype started = 0;   // work1 posted for items before it
    qsizetype sequenced = 0; // sequence1 taken for items before it
    qsizetype finished = 0;  // sequence2 taken for items before it
};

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
    Flight flight(m_window);
    auto lastIdle = Clock::now();
    // Declared after what its tasks use, so that it is destroyed (its threads joined) first.
    WorkerPool pool(m_threads);
    std::unique_lock lock(flight.mutex);
    while (flight.finished < count) {
        for (; flight.started < count && flight.started < flight.finished + m_window;
             ++flight.started) {
            flight.at(flight.started) = Stage::Work1;
            pool.post([&, item = flight.started] {
                stages.work1(item);
                flight.finish(item, Stage::Done1);
            });
        }
        if (Clock::now() - lastIdle >= interval) {
            lock.unlock();
            stages.idle();
            lock.lock();
            lastIdle = Clock::now();
        }
        if (flight.sequenced < flight.started && flight.at(flight.sequenced) == Stage::Done1) {
            flight.at(flight.sequenced) = Stage::Work2;
            const qsizetype item = flight.sequenced++;
            lock.unlock();
            stages.sequence1(item);
            // Urgent: the sooner an item is done, the sooner its storage is free again.
            pool.post(
                [&, item] {
                    stages.work2(item);
                    flight.finish(item, Stage::Done2);
                },
                true);
            lock.lock();
        } else if (flight.finished < flight.sequenced &&
                   flight.at(flight.finished) == Stage::Done2) {
            lock.unlock();
            const bool goOn = stages.sequence2(flight.finished);
            lock.lock();
            if (!goOn)
                break;
            flight.at(flight.finished++) = Stage::Free;
        } else {
            flight.changed.wait_until(lock, lastIdle + interval);
        }
    }
    return flight.finished;
}
