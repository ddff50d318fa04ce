#pragma once

#include <functional>
#include <optional>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

// Work that a window has done on a worker thread whenever its input changes, of which only the
// latest counts. request() replaces the job asked for before and starts it once `delay`
// milliseconds passed without another request (so that typing restarts the wait and only the
// pause runs the job); requestNow() starts it without waiting. One job runs at a time: a job
// asked for while one runs starts when that one ends, and the result of a job that a newer
// request overtook is dropped. `deliver` hears every result that counts, on the window's thread.
// A job must work on its own copies: it runs while the window goes on.
template <typename Result> class LatestTask {
public:
    using Job = std::function<Result()>;

    LatestTask(int delay, std::function<void(Result)> deliver, QObject *owner)
        : m_timer(new QTimer(owner)), m_watcher(new QFutureWatcher<Result>(owner)),
          m_deliver(std::move(deliver))
    {
        m_timer->setSingleShot(true);
        m_timer->setInterval(delay);
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] { startPending(); });
        QObject::connect(m_watcher, &QFutureWatcherBase::finished, owner, [this] { finished(); });
    }
    LatestTask(const LatestTask &) = delete;
    LatestTask &operator=(const LatestTask &) = delete;
    // A job still running finishes on its thread; its result is dropped.
    ~LatestTask()
    {
        delete m_timer;
        delete m_watcher;
    }

    void request(Job job)
    {
        m_pending = std::move(job);
        ++m_requested;
        m_timer->start();
    }
    void requestNow(Job job)
    {
        request(std::move(job));
        m_timer->stop();
        startPending();
    }
    // Drops the job asked for and the result of the one running.
    void cancel()
    {
        m_timer->stop();
        m_pending.reset();
        ++m_requested;
    }
    // Whether a job waits or runs whose result would count.
    bool busy() const { return m_pending.has_value() || (m_running && m_started == m_requested); }

private:
    void startPending()
    {
        if (!m_pending || m_running)
            return;
        Job job = std::move(*m_pending);
        m_pending.reset();
        m_started = m_requested;
        m_running = true;
        m_watcher->setFuture(QtConcurrent::run(std::move(job)));
    }
    void finished()
    {
        m_running = false;
        const bool current = m_started == m_requested;
        if (current)
            m_deliver(m_watcher->result());
        if (!m_timer->isActive())
            startPending();
    }

    QTimer *m_timer;
    QFutureWatcher<Result> *m_watcher;
    std::function<void(Result)> m_deliver;
    std::optional<Job> m_pending;
    quint64 m_requested = 0; // requests so far
    quint64 m_started = 0;   // the request of the job running or last run
    bool m_running = false;
};
