#include "ParsingWorker.h"

#include "MessagePipeline.h"
#include "resellers/ResellerData.h"
#include "rules/RuleList.h"
#include "WorkerProtocol.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace ParsingWorker {

namespace {

// Reads what is there (at least one byte, unless the input ended) onto the end of `in`.
bool readMore(int input, QByteArray &in)
{
    constexpr qsizetype kChunk = 64 * 1024;
    const qsizetype size = in.size();
    in.resize(size + kChunk);
    ssize_t got = 0;
    do {
        got = ::read(input, in.data() + size, size_t(kChunk));
    } while (got < 0 && errno == EINTR);
    in.resize(size + std::max<qsizetype>(got, 0)); // keeps the room for the next read
    return got > 0;
}

bool writeAll(int output, const QByteArray &out)
{
    for (qsizetype done = 0; done < out.size();) {
        const ssize_t wrote = ::write(output, out.constData() + done, size_t(out.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// The worker's state between frames.
class Worker {
public:
    bool take(const WorkerProtocol::Frame &frame, QByteArray &out)
    {
        using WorkerProtocol::Kind;
        switch (frame.kind) {
        case Kind::Setup:
            return setUp(frame.fields);
        case Kind::Rules:
            return m_pipeline && takeRules(frame.fields);
        case Kind::Load:
        case Kind::Reload:
            return m_pipeline && load(frame.fields, frame.kind == Kind::Reload, out);
        default:
            return false;
        }
    }

private:
    bool setUp(QByteArrayView fields)
    {
        WorkerProtocol::Setup setup;
        if (!WorkerProtocol::readSetup(fields, m_resellers, setup))
            return false;
        m_pipeline = std::make_unique<MessagePipeline>(m_resellers, setup.options);
        m_rules = RuleList(setup.ruleLines);
        return true;
    }

    bool takeRules(QByteArrayView fields)
    {
        WorkerProtocol::Rules rules;
        if (!WorkerProtocol::readRules(fields, rules))
            return false;
        m_rules = RuleList(rules.lines);
        m_rulesVersion = rules.version;
        return true;
    }

    bool load(QByteArrayView fields, bool reload, QByteArray &out)
    {
        WorkerProtocol::Loaded loaded;
        SourceMessage source;
        QStringList ruleLines;
        if (!WorkerProtocol::readLoad(fields, loaded.item, source, reload ? &ruleLines : nullptr))
            return false;
        MessageLoadResult result = source.load(m_workspace);
        if (!result.ok()) {
            loaded.error = result.error();
        } else {
            PreparedMessage prepared = m_pipeline->prepare(result.takeMessage());
            if (!prepared.skipped) {
                // The rule list as the run's advance() of this message will leave it, unless an
                // earlier message changes it first (the run then asks again).
                RuleList rules = reload ? RuleList(ruleLines) : m_rules;
                // A rewrite that changed nothing is kept (it is the same list), so that the
                // next message of the same reseller need not try it again.
                if (!reload && !m_pipeline->advance(rules, prepared))
                    m_rules = rules;
                loaded.fields = m_pipeline->extract(prepared, rules);
            }
            loaded.rulesVersion = reload ? -1 : m_rulesVersion;
            // What the run needs of the message; its text and bytes stay here and go.
            loaded.prepared.tag = std::move(prepared.tag);
            loaded.prepared.skipped = prepared.skipped;
            loaded.prepared.fixedCells = std::move(prepared.fixedCells);
            loaded.prepared.missingCodePage = std::move(prepared.missingCodePage);
            loaded.prepared.message.stillEncoded = prepared.message.stillEncoded;
            loaded.prepared.message.damage = std::move(prepared.message.damage);
            loaded.prepared.message.messageKey = std::move(prepared.message.messageKey);
        }
        WorkerProtocol::appendLoaded(out, loaded, m_texts);
        return true;
    }

    ResellerData m_resellers;
    std::unique_ptr<MessagePipeline> m_pipeline;
    RuleList m_rules;
    qint64 m_rulesVersion = 0;
    LoadWorkspace m_workspace;
    WorkerProtocol::ConnectionTexts m_texts; // of the Loaded frames written
};

} // namespace

int serve(int input, int output)
{
    // Answers go out some at a time, so that the run has work to commit while this worker goes on
    // with the messages it was sent, and when no whole request is left: each write wakes the
    // run, and a wake-up costs as much as a few messages' answers.
    constexpr int kAnswersAtOnce = 128;
    Worker worker;
    QByteArray in;
    QByteArray out;
    while (readMore(input, in)) {
        qsizetype at = 0;
        int answers = 0;
        while (const std::optional<WorkerProtocol::Frame> frame =
                   WorkerProtocol::takeFrame(in, at)) {
            const qsizetype before = out.size();
            if (!worker.take(*frame, out))
                return 1;
            answers += out.size() > before;
            if (answers == kAnswersAtOnce) {
                if (!writeAll(output, out))
                    return 0;  // the run is gone
                out.resize(0); // keeps its room
                answers = 0;
            }
        }
        in.remove(0, at);
        if (!out.isEmpty() && !writeAll(output, out))
            return 0;
        out.resize(0);
    }
    return in.isEmpty() ? 0 : 1;
}

} // namespace ParsingWorker
