#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed number of threads that run posted tasks: urgent ones first, each kind in the order
// posted. A task is told the number of the thread that runs it (0 to threads - 1), so that it can
// use what that thread owns. Destroying the pool drops the tasks that have not started and waits
// for the running ones to end.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    using Task = std::function<void(int thread)>;

    void post(Task task, bool urgent = false);

private:
    void work(int thread);
    // Under m_mutex: the next task, or nothing when the pool is stopping.
    Task take();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_urgent;
    std::deque<Task> m_normal;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
