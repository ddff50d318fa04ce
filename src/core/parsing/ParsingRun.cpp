#include "ParsingRun.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "MessagePipeline.h"
#include "OrderedPipeline.h"
#include "ParsingObserver.h"
#include "ParsingSteps.h"
#include "ProcessPipeline.h"
#include "ResultGridFiller.h"
#include "rules/RuleList.h"
#include "rules/RuleListReader.h"

#include <algorithm>

ParsingRun::ParsingRun(Services services) : m_services(services), m_sources(m_localSources) {}

ParsingRun::ParsingRun(Services services, MessageSources &sources)
    : m_services(services), m_sources(sources)
{
}

ParsingOutcome ParsingRun::run(const Request &request, ResultGrid &grid)
{
    const ParsingOptions &options = request.options;
    ResultGridFiller filler(grid, [this](const QStringList &titles) {
        m_services.prompter.showMessage(
            m_services.translator.translate(QStringLiteral("Column already exists !")) +
            QStringLiteral("\r\n") + titles.join(QStringLiteral(", ")));
    });
    filler.start(options.showFrom, options.showDate);

    RuleList rules;
    if (std::optional<QString> error = RuleListReader::read(
            request.templates, rules, m_services.prompter, &m_services.translator))
        return ParsingOutcome::ended(ParsingOutcome::Status::Failed, *error);
    if (rules.isEmpty())
        return ParsingOutcome::ended(ParsingOutcome::Status::NothingToDo);

    m_services.observer.filesStarting(request.files.size());
    const int jobs = std::max(options.jobs, 1);
    const MessagePipeline::Options pipelineOptions{options.showFrom, options.showDate,
                                                   options.htmlAsText};
    const MessagePipeline pipeline(m_services.resellers, pipelineOptions);
    const OrderedPipeline order(jobs, jobs * kFilesAheadPerJob);
    const ParsingSteps::Services services{m_services.prompter, m_services.translator,
                                          m_services.observer, filler, m_sources};
    if (const std::unique_ptr<ProcessPipeline> processes =
            options.workerProcesses ? startProcesses(jobs, pipelineOptions, rules) : nullptr) {
        const qsizetype window = jobs * kFilesAheadPerProcess;
        ParsingSteps steps(services, pipeline, rules, request.files, window, 1);
        processes->run(steps, window);
        return steps.outcome();
    }
    ParsingSteps steps(services, pipeline, rules, request.files, order.window(), order.threads());
    order.run(steps.stages());
    return steps.outcome();
}

std::unique_ptr<ProcessPipeline> ParsingRun::startProcesses(int jobs,
                                                            const MessagePipeline::Options &options,
                                                            const RuleList &rules) const
{
#ifdef Q_OS_UNIX
    const QString program = WorkerProcess::program();
    if (jobs > 1 && !program.isEmpty())
        return ProcessPipeline::start(program, jobs,
                                      {&m_services.resellers, options, rules.lines()});
#else
    static_cast<void>(jobs);
    static_cast<void>(options);
    static_cast<void>(rules);
#endif
    return nullptr;
}
