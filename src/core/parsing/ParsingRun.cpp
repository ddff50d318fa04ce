#include "ParsingRun.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "MessagePipeline.h"
#include "OrderedPipeline.h"
#include "ParsingObserver.h"
#include "ParsingSteps.h"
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
        return {ParsingOutcome::Status::Failed, *error, {}, {}};
    if (rules.isEmpty())
        return {ParsingOutcome::Status::NothingToDo, {}, {}, {}};

    m_services.observer.filesStarting(request.files.size());
    const int jobs = std::max(options.jobs, 1);
    const MessagePipeline pipeline(m_services.resellers,
                                   {options.showFrom, options.showDate, options.htmlAsText});
    const OrderedPipeline order(jobs, jobs * kFilesAheadPerJob);
    ParsingSteps steps(
        {m_services.prompter, m_services.translator, m_services.observer, filler, m_sources},
        pipeline, rules, request.files, order.window(), order.threads());
    order.run(steps.stages());
    return steps.outcome();
}
