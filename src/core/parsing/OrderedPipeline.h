#pragma once

#include <functional>
#include <QtGlobal>

// Runs numbered items through two stages of work joined by steps that are taken strictly in item
// order:
//
//   item i:  produce(i)  ->  work1(i)  ->  sequence1(i)  ->  work2(i)  ->  sequence2(i)
//
// produce(i) makes item i known, on the calling thread, after produce(i - 1); false says there is
// no item i, and the run ends after the items before it, so the number of items need not be known
// when the run starts (the messages of a mailbox are found while the run goes).
// sequence1(i) follows sequence1(i - 1) and sequence2(i) follows sequence2(i - 1); no two
// sequence1 steps run at the same time, nor two sequence2 steps. With `threads` worker threads
// (more than 1), the work stages of different items run at the same time on the workers; each
// sequence1 step is taken by the worker that finished the work allowing it, right after that
// work, and every sequence2 step on the calling thread. With 1 thread or less, everything runs on
// the calling thread, item by item. A step sees everything that the stages of its own item and of
// every earlier item wrote before it. At most `window` items are between the start of their
// work1 and the end of their sequence2, so memory held by items in flight stays bounded whatever
// the number of items; an item's storage may be reused for item i + window once sequence2(i) has
// returned.
//
// The worker that takes sequence1(i) after its own work1(i) goes on with work2(i), so that an
// item's work stays on one thread (what it allocates is freed where it was allocated). The
// calling thread is woken to take sequence2 steps a few items at a time, not for every item: it
// shares the processors with the workers.
//
// sequence2() returning false ends the run: no further step is taken, work already started is
// waited for and work not started is dropped. While it waits for the workers the calling thread
// calls idle() every `idleInterval` milliseconds.
class OrderedPipeline {
public:
    struct Stages {
        std::function<bool(qsizetype item)> produce;
        // `worker` is the number of the thread that runs the step, 0 to threads() - 1 (0 when
        // everything runs on the calling thread): no two steps with the same number run at once.
        std::function<void(qsizetype item, int worker)> work1;
        std::function<void(qsizetype item)> sequence1;
        std::function<void(qsizetype item, int worker)> work2;
        std::function<bool(qsizetype item)> sequence2;
        std::function<void()> idle;
    };

    OrderedPipeline(int threads, qsizetype window, int idleInterval = 15);

    // Returns the number of items whose sequence2 returned true.
    qsizetype run(const Stages &stages) const;
    // Runs items 0 to count - 1; stages.produce is not used.
    qsizetype run(qsizetype count, Stages stages) const;

    int threads() const { return m_threads; }
    qsizetype window() const { return m_window; }

private:
    qsizetype runHere(const Stages &stages) const;

    int m_threads;
    qsizetype m_window;
    int m_idleInterval;
};
