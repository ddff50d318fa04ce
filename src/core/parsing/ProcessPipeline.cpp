#include "ProcessPipeline.h"

#include "ParsingSteps.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <poll.h>

struct ProcessPipeline::Worker {
    std::unique_ptr<WorkerProcess> process;
    // The items asked of it and not answered yet, in the order asked.
    std::deque<qsizetype> asked;
    WorkerProtocol::ConnectionTexts texts; // of its answers read
    WorkerProtocol::Answer answer;         // the last one read
};

struct ProcessPipeline::Item {
    enum class Stage : quint8 { Free, Loading, Loaded, Reloading, Done };
    Stage stage = Stage::Free;
    int worker = -1;
    qint64 rulesVersion = -1; // of the rule lines its fields were extracted with
    qsizetype bytes = 0;      // of the message the item carries (a message of an IMAP folder)
};

// One call of run(): the items in flight and the loop that moves them on.
class ProcessPipeline::Run {
public:
    Run(ProcessPipeline &pipeline, ParsingSteps &steps, qsizetype window)
        : m_pipeline(pipeline), m_steps(steps), m_window(window),
          m_items(static_cast<size_t>(window))
    {
    }

    qsizetype go(int idleInterval)
    {
        using Clock = std::chrono::steady_clock;
        const auto interval = std::chrono::milliseconds(idleInterval);
        auto lastIdle = Clock::now();
        while (true) {
            // Until nothing moves without an answer from a worker.
            bool moved = true;
            while (moved) {
                const qsizetype committed = m_committed;
                const qsizetype sequenced = m_sequenced;
                produce();
                sequence();
                if (!commit())
                    return m_committed;
                moved = m_committed != committed || m_sequenced != sequenced;
            }
            if (m_exhausted && m_committed == m_produced)
                break;
            const auto waited = Clock::now() - lastIdle;
            if (waited >= interval) {
                m_steps.idle();
                lastIdle = Clock::now();
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(interval - waited);
            exchange(int(left.count()) + 1);
        }
        return m_committed;
    }

private:
    using Stage = Item::Stage;

    Item &at(qsizetype item) { return m_items[static_cast<size_t>(item % m_window)]; }
    std::vector<std::unique_ptr<Worker>> &workers() { return m_pipeline.m_workers; }

    void produce()
    {
        while (!m_exhausted && m_produced < m_committed + m_window &&
               (m_bytesInFlight < kBytesInFlight || m_produced == m_committed)) {
            // The workers are given what they were asked before the run waits for a server.
            if (m_produced > m_committed && m_steps.produceWouldWait())
                return;
            const qsizetype item = m_produced;
            if (!m_steps.produce(item)) {
                m_exhausted = true;
                return;
            }
            ++m_produced;
            Item &state = at(item);
            state = Item();
            state.bytes = m_steps.source(item).bytes.size();
            m_bytesInFlight += state.bytes;
            state.stage = Stage::Loaded;
            if (!m_steps.source(item).readable)
                continue;
            const int worker = leastBusy();
            if (worker < 0) {
                fail(item, QStringLiteral("no message reader could be started"));
                continue;
            }
            ask(worker, item, Stage::Loading);
        }
    }

    // The live worker with the fewest items asked; -1 when none is left.
    int leastBusy()
    {
        int least = -1;
        for (size_t w = 0; w < workers().size(); ++w) {
            if (workers()[w]->process &&
                (least < 0 || workers()[w]->asked.size() < workers()[size_t(least)]->asked.size()))
                least = int(w);
        }
        return least;
    }

    // Asks worker `w` to load the item (Loading) or to load it again with the rule list that its
    // advance() left (Reloading).
    void ask(int w, qsizetype item, Stage stage)
    {
        Worker &worker = *workers()[size_t(w)];
        QByteArray &out = worker.process->outgoing();
        if (stage == Stage::Loading)
            WorkerProtocol::appendLoad(out, item, m_steps.source(item));
        else
            WorkerProtocol::appendReload(out, item, m_steps.source(item),
                                         m_steps.rulesOf(item).lines());
        worker.asked.push_back(item);
        Item &state = at(item);
        state.worker = w;
        state.stage = stage;
    }

    // sequence1 in item order: the rule rewrite; the fields stand when the worker extracted them
    // with the rule list as it was before this rewrite.
    void sequence()
    {
        while (m_sequenced < m_produced && at(m_sequenced).stage == Stage::Loaded) {
            const qsizetype item = m_sequenced++;
            Item &state = at(item);
            const qint64 before = m_rulesVersion;
            if (m_steps.advance(item))
                sendRules();
            state.stage = Stage::Done;
            if (!m_steps.parses(item) || state.rulesVersion == before)
                continue;
            if (const int worker = leastBusy(); worker >= 0)
                ask(worker, item, Stage::Reloading);
            else
                fail(item, QStringLiteral("no message reader could be started"));
        }
    }

    void sendRules()
    {
        const WorkerProtocol::Rules rules{++m_rulesVersion, m_steps.rules().lines()};
        for (const std::unique_ptr<Worker> &worker : workers()) {
            if (worker->process)
                WorkerProtocol::appendRules(worker->process->outgoing(), rules);
        }
    }

    // sequence2 in item order; false when a commit ends the run.
    bool commit()
    {
        while (m_committed < m_sequenced && at(m_committed).stage == Stage::Done) {
            if (!m_steps.commit(m_committed))
                return false;
            m_bytesInFlight -= at(m_committed).bytes;
            at(m_committed++) = Item();
        }
        return true;
    }

    void fail(qsizetype item, const QString &reason)
    {
        m_steps.loaded(item, MessageLoadError{m_steps.source(item).location(), reason}, {});
    }

    // Sends what is waiting, waits at most `timeout` ms for answers and takes them.
    void exchange(int timeout)
    {
        std::vector<pollfd> polls;
        for (const std::unique_ptr<Worker> &worker : workers()) {
            WorkerProcess *process = worker->process.get();
            if (process && process->send())
                polls.push_back(
                    {process->socket(), short(POLLIN | (process->wantsToSend() ? POLLOUT : 0)), 0});
            else
                polls.push_back({-1, 0, 0});
        }
        int ready = -1;
        do {
            ready = ::poll(polls.data(), nfds_t(polls.size()), timeout);
        } while (ready < 0 && errno == EINTR);
        for (size_t w = 0; w < workers().size(); ++w) {
            Worker &worker = *workers()[w];
            if (!worker.process)
                continue;
            if (polls[w].fd < 0 || (polls[w].revents != 0 && !receive(worker)))
                replace(int(w));
        }
    }

    // Takes the answers that came; false when the worker is gone or does not keep to the
    // protocol.
    bool receive(Worker &worker)
    {
        const bool alive = worker.process->receive();
        QByteArray &in = worker.process->incoming();
        qsizetype read = 0;
        while (const std::optional<WorkerProtocol::Frame> frame =
                   WorkerProtocol::takeFrame(in, read)) {
            if (!take(worker, *frame))
                return false;
        }
        in.remove(0, read);
        return alive && worker.process->send();
    }

    bool take(Worker &worker, const WorkerProtocol::Frame &frame)
    {
        WorkerProtocol::Answer &answer = worker.answer;
        if (worker.asked.empty() || frame.kind != WorkerProtocol::Kind::Loaded ||
            !WorkerProtocol::readAnswer(frame.fields, answer, worker.texts) ||
            answer.item != worker.asked.front())
            return false;
        worker.asked.pop_front();
        Item &state = at(answer.item);
        const bool reloaded = state.stage == Stage::Reloading;
        state.worker = -1;
        state.rulesVersion = answer.rulesVersion;
        state.stage = reloaded ? Stage::Done : Stage::Loaded;
        if (reloaded)
            m_steps.reextracted(answer.item, answer.cells);
        else
            m_steps.answered(answer.item, std::move(answer.error), std::move(answer.prepared),
                             answer.cells);
        return true;
    }

    // The worker `w` is gone: the item it was working on fails, its other items go to a new one.
    void replace(int w)
    {
        const std::deque<qsizetype> asked = std::move(workers()[size_t(w)]->asked);
        const QString reason = QStringLiteral("the message reader ended (%1) while it read it")
                                   .arg(workers()[size_t(w)]->process->ending());
        const bool replaced = m_pipeline.restart(w);
        if (!replaced)
            workers()[size_t(w)]->process.reset();
        else if (m_rulesVersion > 0)
            WorkerProtocol::appendRules(workers()[size_t(w)]->process->outgoing(),
                                        {m_rulesVersion, m_steps.rules().lines()});
        for (qsizetype item : asked) {
            Item &state = at(item);
            if (replaced && item != asked.front()) {
                ask(w, item, state.stage);
                continue;
            }
            // No row for it; the rule rewrite of a reloading item was taken already.
            fail(item, reason);
            state.worker = -1;
            state.stage = state.stage == Stage::Reloading ? Stage::Done : Stage::Loaded;
        }
    }

    ProcessPipeline &m_pipeline;
    ParsingSteps &m_steps;
    qsizetype m_window;
    std::vector<Item> m_items;
    qsizetype m_produced = 0;
    qsizetype m_sequenced = 0;
    qsizetype m_committed = 0;
    bool m_exhausted = false;
    qint64 m_rulesVersion = 0; // of the rule list as the last advance() left it
    // Bytes that the items in flight carry (messages of an IMAP folder): beyond kBytesInFlight no
    // item is produced until one is committed, however few are in flight.
    qsizetype m_bytesInFlight = 0;
    static constexpr qsizetype kBytesInFlight = qsizetype(64) << 20;
};

ProcessPipeline::ProcessPipeline(QString program, WorkerProtocol::Setup setup)
    : m_program(std::move(program)), m_setup(std::move(setup))
{
}

ProcessPipeline::~ProcessPipeline() = default;

std::unique_ptr<ProcessPipeline> ProcessPipeline::start(const QString &program, int workers,
                                                        WorkerProtocol::Setup setup)
{
    std::unique_ptr<ProcessPipeline> pipeline(new ProcessPipeline(program, std::move(setup)));
    pipeline->m_workers.resize(size_t(workers));
    for (int i = 0; i < workers; ++i) {
        if (!pipeline->restart(i))
            return nullptr;
    }
    return pipeline;
}

bool ProcessPipeline::restart(int w)
{
    std::unique_ptr<Worker> &worker = m_workers[size_t(w)];
    worker = std::make_unique<Worker>();
    worker->process = WorkerProcess::start(m_program);
    if (!worker->process)
        return false;
    WorkerProtocol::appendSetup(worker->process->outgoing(), m_setup);
    return true;
}

qsizetype ProcessPipeline::run(ParsingSteps &steps, qsizetype window, int idleInterval)
{
    return Run(*this, steps, std::max<qsizetype>(window, 1)).go(idleInterval);
}
