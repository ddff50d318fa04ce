/*
 * Runs posted tasks on a fixed set of threads fed from two queues, which one mutex guards together
 * with the stop flag. Each thread sleeps in work() until post() or the destructor wakes it.
 */
#include "WorkerPool.h"

WorkerPool::WorkerPool(int threads)
{
    m_threads.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this, i] { work(i); });
}

WorkerPool::~WorkerPool()
{
    {
        // Tasks still queued are dropped; running ones finish, since join() waits for them.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_urgent.clear();
        m_normal.clear();
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkerPool::post(Task task, bool urgent)
{
    {
        const std::lock_guard lock(m_mutex);
        (urgent ? m_urgent : m_normal).push_back(std::move(task));
    }
    m_wake.notify_one();
}

WorkerPool::Task WorkerPool::take()
{
    // Needs the mutex held. Normal tasks wait until no urgent one is queued.
    for (std::deque<Task> *queue : {&m_urgent, &m_normal}) {
        if (!queue->empty()) {
            Task task = std::move(queue->front());
            queue->pop_front();
            return task;
        }
    }
    return {};
}

void WorkerPool::work(int thread)
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_urgent.empty() || !m_normal.empty(); });
        Task task = take();
        // Stopping leaves both queues empty, so an empty task ends the thread; posted tasks must
        // not be empty.
        if (!task)
            return;
        lock.unlock();
        task(thread);
        lock.lock();
    }
}
