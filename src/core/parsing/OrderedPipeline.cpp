#include "OrderedPipeline.h"

#include "common/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// Where one item in flight stands.
enum class Stage : std::uint8_t { Free, Work1, Done1, Work2, Done2 };

// Items done and waiting for their sequence2 before a worker wakes the calling thread, unless
// nothing else would wake it.
constexpr qsizetype kCommitBatch = 4;

// The items in flight and the workers that run them. The public members are shared by the
// calling thread and the workers, and read and written under `mutex`.
class Flight {
public:
    Flight(int threads, qsizetype window, const OrderedPipeline::Stages &stages)
        : m_ring(static_cast<size_t>(window), Stage::Free), m_stages(stages), m_pool(threads)
    {
    }

    std::mutex mutex;
    std::condition_variable changed; // the calling thread waits on it
    qsizetype started = 0;           // work1 posted for items before it
    qsizetype sequenced = 0;         // sequence1 taken for items before it
    qsizetype finished = 0;          // sequence2 taken for items before it
    bool exhausted = false;          // produce() said there is no further item
    bool stopped = false;            // no more steps

    Stage &at(qsizetype item) { return m_ring[static_cast<size_t>(item) % m_ring.size()]; }

    // On the calling thread, with `lock` held on entry and on return: makes items known and posts
    // their work1 up to the window. The lock is let go while an item is produced, so that the
    // workers go on meanwhile; the slot of the item being produced is free and no worker reads it.
    void postWork(std::unique_lock<std::mutex> &lock, qsizetype window)
    {
        while (!exhausted && started < finished + window) {
            const qsizetype item = started;
            lock.unlock();
            const bool exists = m_stages.produce(item);
            lock.lock();
            if (!exists) {
                exhausted = true;
                return;
            }
            at(item) = Stage::Work1;
            ++started;
            m_pool.post([this, item](int worker) { runItem(item, worker); });
        }
    }

    // Every item produced has had its sequence2 and no item will follow.
    bool allDone() const { return exhausted && finished == started; }

private:
    // A worker's share of an item: work1, then, when the item is next in order, sequence1 and
    // work2 right away.
    void runItem(qsizetype item, int worker)
    {
        m_stages.work1(item, worker);
        if (!sequenceFrom(item))
            return;
        m_stages.work2(item, worker);
        finishWork2(item);
    }

    // Marks work1 of `item` done; when `item` is the next to sequence and no other worker is
    // taking sequence1 steps, takes them for it and every following item whose work1 is done,
    // and posts work2 for those following items. Returns true when it took sequence1(item).
    bool sequenceFrom(qsizetype item)
    {
        std::unique_lock lock(mutex);
        at(item) = Stage::Done1;
        if (m_sequencing || stopped || item != sequenced)
            return false;
        m_sequencing = true;
        while (!stopped && sequenced < started && at(sequenced) == Stage::Done1) {
            const qsizetype next = sequenced++;
            at(next) = Stage::Work2;
            lock.unlock();
            m_stages.sequence1(next);
            if (next != item)
                postWork2(next);
            lock.lock();
        }
        m_sequencing = false;
        return true;
    }

    void postWork2(qsizetype item)
    {
        // Urgent: the sooner an item is done, the sooner its storage is free again.
        m_pool.post(
            [this, item](int worker) {
                m_stages.work2(item, worker);
                finishWork2(item);
            },
            true);
    }

    void finishWork2(qsizetype item)
    {
        bool wake = false;
        {
            const std::lock_guard lock(mutex);
            at(item) = Stage::Done2;
            wake = commitsWaiting();
        }
        if (wake)
            changed.notify_one();
    }

    // Under `mutex`: whether the calling thread should take sequence2 steps now: a batch is
    // ready, or every item posted is done (nothing else would wake it then).
    bool commitsWaiting()
    {
        qsizetype ready = 0;
        while (finished + ready < started && ready < kCommitBatch &&
               at(finished + ready) == Stage::Done2)
            ++ready;
        return ready == kCommitBatch || (ready > 0 && finished + ready == started);
    }

    std::vector<Stage> m_ring;
    const OrderedPipeline::Stages &m_stages;
    bool m_sequencing = false; // a worker is taking sequence1 steps
    // Last, so that it is destroyed first: its threads are joined while the rest is still there.
    WorkerPool m_pool;
};

} // namespace

OrderedPipeline::OrderedPipeline(int threads, qsizetype window, int idleInterval)
    : m_threads(threads), m_window(std::max<qsizetype>(window, 1)), m_idleInterval(idleInterval)
{
}

qsizetype OrderedPipeline::runHere(const Stages &stages) const
{
    qsizetype item = 0;
    for (; stages.produce(item); ++item) {
        stages.work1(item, 0);
        stages.sequence1(item);
        stages.work2(item, 0);
        if (!stages.sequence2(item))
            return item;
    }
    return item;
}

qsizetype OrderedPipeline::run(qsizetype count, Stages stages) const
{
    stages.produce = [count](qsizetype item) {
        return item < count;
    };
    return run(stages);
}

qsizetype OrderedPipeline::run(const Stages &stages) const
{
    if (m_threads <= 1)
        return runHere(stages);

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(m_idleInterval);
    auto lastIdle = Clock::now();
    Flight flight(m_threads, m_window, stages);
    // Lets go of the mutex before the flight's workers are joined.
    std::unique_lock lock(flight.mutex);
    while (true) {
        flight.postWork(lock, m_window);
        if (flight.allDone())
            break;
        if (Clock::now() - lastIdle >= interval) {
            lock.unlock();
            stages.idle();
            lock.lock();
            lastIdle = Clock::now();
        }
        if (flight.finished < flight.sequenced && flight.at(flight.finished) == Stage::Done2) {
            lock.unlock();
            const bool goOn = stages.sequence2(flight.finished);
            lock.lock();
            if (!goOn) {
                flight.stopped = true;
                break;
            }
            flight.at(flight.finished++) = Stage::Free;
        } else {
            flight.changed.wait_until(lock, lastIdle + interval);
        }
    }
    return flight.finished;
}
