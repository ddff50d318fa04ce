#include "ParsingSteps.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "ParsingNotes.h"
#include "ParsingObserver.h"
#include "ResultGridFiller.h"

#include <algorithm>

ParsingSteps::ParsingSteps(Services services, const MessagePipeline &pipeline, RuleList &rules,
                           const QList<ParsingFile> &files, qsizetype window, int workers)
    : m_services(services), m_pipeline(pipeline), m_rules(rules), m_files(files), m_window(window),
      m_slots(static_cast<size_t>(window))
{
    for (int worker = 0; worker < std::max(workers, 1); ++worker)
        m_workspaces.push_back(std::make_unique<LoadWorkspace>());
}

OrderedPipeline::Stages ParsingSteps::stages()
{
    return {[this](qsizetype i) { return produce(i); },
            [this](qsizetype i, int worker) { load(i, worker); },
            [this](qsizetype i) { static_cast<void>(advance(i)); },
            [this](qsizetype i, int) { extract(i); },
            [this](qsizetype i) { return commit(i); },
            [this] {
                idle();
            }};
}

void ParsingSteps::idle()
{
    m_services.observer.idle();
}

// Entry 1 of 4 with half of its mailbox read gives (1 + 0.5) × 100 ÷ 4 = 37.5, cut to 37. An empty
// list gives 0 instead of a division by zero.
int ParsingSteps::progressPosition(qsizetype entry, double within, qsizetype count)
{
    return count > 0 ? static_cast<int>((double(entry) + within) * 100.0 / double(count)) : 0;
}

bool ParsingSteps::parses(const Slot &s)
{
    return s.source.readable && !s.error && !s.prepared.skipped;
}

bool ParsingSteps::produce(qsizetype index)
{
    // Empty: new, or reset by the commit of the item before it in this slot.
    Slot &s = slot(index);
    while (true) {
        if (!m_sequence) {
            if (m_entry + 1 >= m_files.size())
                return false;
            const ParsingFile &file = m_files.at(++m_entry);
            m_sequence = m_services.sources.open(file.path, file.caption);
        }
        const double before = m_sequence->progress();
        if (std::optional<SourceMessage> next = m_sequence->next()) {
            s.source = *std::move(next);
            s.position = progressPosition(m_entry, before, m_files.size());
            return true;
        }
        m_sequence.reset();
    }
}

void ParsingSteps::load(qsizetype index, int worker)
{
    Slot &s = slot(index);
    if (!s.source.readable)
        return;
    MessageLoadResult loaded = s.source.load(*m_workspaces[static_cast<size_t>(worker)]);
    if (!loaded.ok())
        s.error = loaded.error();
    else
        s.prepared = m_pipeline.prepare(loaded.takeMessage());
}

void ParsingSteps::loaded(qsizetype index, std::optional<MessageLoadError> error,
                          PreparedMessage prepared)
{
    Slot &s = slot(index);
    s.error = std::move(error);
    s.prepared = std::move(prepared);
}

bool ParsingSteps::advance(qsizetype index)
{
    Slot &s = slot(index);
    if (!parses(s))
        return false;
    const bool changed = m_pipeline.advance(m_rules, s.prepared);
    s.rules = m_rules;
    return changed;
}

void ParsingSteps::answered(qsizetype index, std::optional<MessageLoadError> error,
                            PreparedMessage prepared, RowTexts &cells)
{
    Slot &s = slot(index);
    s.error = std::move(error);
    s.prepared = std::move(prepared);
    std::swap(s.cells, cells);
    s.answered = true;
}

void ParsingSteps::reextracted(qsizetype index, const RowTexts &cells)
{
    slot(index).cells.takeFields(cells);
}

void ParsingSteps::Slot::reset()
{
    RowTexts room = std::move(cells);
    room.clear();
    *this = Slot();
    cells = std::move(room);
}

void ParsingSteps::extract(qsizetype index)
{
    Slot &s = slot(index);
    if (parses(s))
        s.fields = m_pipeline.extract(s.prepared, s.rules);
    // The commit needs neither the rules nor the text: they are freed here, on the worker that
    // made them, not on the calling thread.
    s.rules = RuleList();
    s.prepared.message.dropText();
}

bool ParsingSteps::commit(qsizetype index)
{
    if (!m_services.observer.mayContinue()) {
        m_outcome.status = ParsingOutcome::Status::Stopped;
        return false;
    }
    Slot &s = slot(index);
    if (s.error) {
        // One message that cannot be read must not cost the work on all the others.
        m_services.observer.fileLoaded(m_committed++, s.position);
    } else if (s.source.readable) {
        showNotes(s);
    }
    noteProblems(s);
    if (parses(s) && s.answered) {
        m_services.filler.addRow(s.cells.view(s.source.caption, s.prepared.message.messageKey));
    } else if (parses(s)) {
        m_services.filler.addRow(ParsedRow{s.source.caption, std::move(s.prepared.fixedCells),
                                           std::move(s.fields),
                                           std::move(s.prepared.message.messageKey)});
    }
    m_services.sources.committed(s.source);
    s.reset();
    return true;
}

void ParsingSteps::noteProblems(const Slot &s)
{
    if (s.error) {
        (s.source.inMailbox() ? m_outcome.skippedMessages : m_outcome.skipped)
            .append({s.source.location(), s.error->reason});
    }
    if (!s.source.problem)
        return;
    const MailboxProblem &problem = *s.source.problem;
    if (problem.kind != MailboxProblem::Kind::Unreadable)
        m_outcome.mailboxProblems.append(problem);
    else if (s.source.number > 0) // a message of the mailbox, named by its location
        m_outcome.skippedMessages.append({problem.mailbox, problem.reason});
    else
        m_outcome.skippedMailboxes.append({problem.mailbox, problem.reason});
}

// In the order a run message by message meets them: the reader's note right after loading, then
// the progress, then the re-read in a code page.
void ParsingSteps::showNotes(const Slot &s)
{
    Prompter &prompter = m_services.prompter;
    const PreparedMessage &prepared = s.prepared;
    if (prepared.message.stillEncoded)
        prompter.showMessage(LoadedMessage::stillEncodedMessage());
    if (!prepared.message.damage.isEmpty()) {
        prompter.showMessage(ParsingNotes::damagedFile(m_services.translator, s.source.location(),
                                                       prepared.message.damage));
    }
    m_services.observer.fileLoaded(m_committed++, s.position);
    if (prepared.missingCodePage) {
        const MessageTranslator &translator = m_services.translator;
        prompter.showMessage(
            translator.translate(QStringLiteral("The file")) + QStringLiteral(" \"") +
            s.source.location() + QStringLiteral("\" ") +
            translator.translate(QStringLiteral("is to be read in the code page")) +
            QLatin1Char(' ') + *prepared.missingCodePage +
            translator.translate(QStringLiteral(
                ", which this system cannot decode; the message reader's text is kept.")));
    }
}
