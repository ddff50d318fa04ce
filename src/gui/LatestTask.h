#pragma once

#include <functional>
#include <optional>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

// Work that a window has done on a worker thread whenever its input changes, of which only the
// latest counts. request() (re)starts a wait of `delay` milliseconds, so that typing restarts it
// and only a pause runs the job; requestNow() runs it without waiting. When the job starts,
// `makeJob` (on the window's thread) takes what it needs from the window, as copies, and returns
// the work for the worker thread; nothing when there is nothing to do. One job runs at a time: a
// request while one runs starts a new job when it ends, and the result of a job that a newer
// request overtook is dropped. `deliver` hears every result that counts, on the window's thread.
template <typename Result> class LatestTask {
public:
    using Job = std::function<Result()>;

    LatestTask(int delay, std::function<std::optional<Job>()> makeJob,
               std::function<void(Result)> deliver, QObject *owner)
        : m_timer(new QTimer(owner)), m_watcher(new QFutureWatcher<Result>(owner)),
          m_makeJob(std::move(makeJob)), m_deliver(std::move(deliver))
    {
        m_timer->setSingleShot(true);
        m_timer->setInterval(delay);
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] { start(); });
        QObject::connect(m_watcher, &QFutureWatcherBase::finished, owner, [this] { finished(); });
    }
    LatestTask(const LatestTask &) = delete;
    LatestTask &operator=(const LatestTask &) = delete;
    // A job still running ends on its thread; its result is dropped.
    ~LatestTask()
    {
        delete m_timer;
        delete m_watcher;
    }

    void request()
    {
        ++m_requested;
        m_timer->start();
    }
    void requestNow()
    {
        ++m_requested;
        m_timer->stop();
        start();
    }
    // Drops what was asked for: no job starts, and the result of the one running is dropped.
    void cancel()
    {
        m_timer->stop();
        ++m_requested;
        m_wanted = m_started = m_requested;
    }
    // Whether a result is still to come for the latest request.
    bool busy() const { return m_timer->isActive() || m_started != m_requested || m_running; }

private:
    void start()
    {
        if (m_running || m_started == m_requested)
            return;
        m_started = m_requested;
        std::optional<Job> job = m_makeJob();
        if (!job)
            return;
        m_running = true;
        m_watcher->setFuture(QtConcurrent::run(std::move(*job)));
    }
    void finished()
    {
        m_running = false;
        if (m_started == m_requested && m_started != m_wanted)
            m_deliver(m_watcher->result());
        if (!m_timer->isActive())
            start();
    }

    QTimer *m_timer;
    QFutureWatcher<Result> *m_watcher;
    std::function<std::optional<Job>()> m_makeJob;
    std::function<void(Result)> m_deliver;
    quint64 m_requested = 0; // requests so far
    quint64 m_started = 0;   // the request of the job running or run last
    quint64 m_wanted = 0;    // the last request that cancel() dropped
    bool m_running = false;
};
