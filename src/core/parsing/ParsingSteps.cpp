#include "ParsingSteps.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "mail/MessageLoader.h"
#include "ParsingNotes.h"
#include "ParsingObserver.h"
#include "ResultGridFiller.h"

ParsingSteps::ParsingSteps(Services services, const MessagePipeline &pipeline, RuleList &rules,
                           const QList<ParsingFile> &files, qsizetype window)
    : m_services(services), m_pipeline(pipeline), m_rules(rules), m_files(files), m_window(window),
      m_slots(static_cast<size_t>(window))
{
}

OrderedPipeline::Stages ParsingSteps::stages()
{
    return {[this](qsizetype i) { load(i); }, [this](qsizetype i) { advance(i); },
            [this](qsizetype i) { extract(i); }, [this](qsizetype i) { return commit(i); },
            [this] {
                m_services.observer.idle();
            }};
}

int ParsingSteps::progressPosition(qsizetype index, qsizetype count)
{
    return count > 0 ? static_cast<int>(index * 100 / count) : 0;
}

void ParsingSteps::load(qsizetype index)
{
    Slot &s = slot(index);
    s = Slot();
    MessageLoadResult loaded = MessageLoader::load(m_files.at(index).path);
    if (!loaded.ok())
        s.error = loaded.error();
    else
        s.prepared = m_pipeline.prepare(loaded.takeMessage());
}

void ParsingSteps::advance(qsizetype index)
{
    Slot &s = slot(index);
    if (s.error || s.prepared.skipped)
        return;
    m_pipeline.advance(m_rules, s.prepared);
    s.rules = m_rules;
}

void ParsingSteps::extract(qsizetype index)
{
    Slot &s = slot(index);
    if (!s.error && !s.prepared.skipped)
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
        // One file that cannot be read must not cost the work on all the others.
        m_outcome.skipped.append(*s.error);
        m_services.observer.fileLoaded(index, progressPosition(index, m_files.size()));
        s = Slot();
        return true;
    }
    showNotes(s.prepared, index);
    if (!s.prepared.skipped) {
        m_services.filler.addRow(ParsedRow{m_files.at(index).caption,
                                           std::move(s.prepared.fixedCells), std::move(s.fields)});
    }
    s = Slot();
    return true;
}

// In the order a run file by file meets them: the reader's note right after loading, then the
// progress, then the re-read in a code page.
void ParsingSteps::showNotes(const PreparedMessage &prepared, qsizetype index)
{
    Prompter &prompter = m_services.prompter;
    if (prepared.message.stillEncoded)
        prompter.showMessage(LoadedMessage::stillEncodedMessage());
    if (!prepared.message.damage.isEmpty()) {
        prompter.showMessage(ParsingNotes::damagedFile(
            m_services.translator, m_files.at(index).path, prepared.message.damage));
    }
    m_services.observer.fileLoaded(index, progressPosition(index, m_files.size()));
    if (prepared.missingCodePage) {
        const MessageTranslator &translator = m_services.translator;
        prompter.showMessage(
            translator.translate(QStringLiteral("The file")) + QStringLiteral(" \"") +
            m_files.at(index).path + QStringLiteral("\" ") +
            translator.translate(QStringLiteral("is to be read in the code page")) +
            QLatin1Char(' ') + *prepared.missingCodePage +
            translator.translate(QStringLiteral(
                ", which this system cannot decode; the message reader's text is kept.")));
    }
}
