#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed number of threads that run posted tasks: urgent ones first, each kind in the order
// posted. Destroying the pool drops the tasks that have not started and waits for the running
// ones to end.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void post(std::function<void()> task, bool urgent = false);

private:
    void work();
    // Under m_mutex: the next task, or nothing when the pool is stopping.
    std::function<void()> take();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_urgent;
    std::deque<std::function<void()>> m_normal;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
