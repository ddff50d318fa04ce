#pragma once

#include "mail/MessageLoadError.h"
#include "MessagePipeline.h"
#include "OrderedPipeline.h"
#include "ParsingFile.h"
#include "ParsingOutcome.h"
#include "PreparedMessage.h"
#include "rules/FieldValue.h"
#include "rules/RuleList.h"

#include <optional>
#include <QList>
#include <vector>

class ParsingObserver;
class Prompter;
class ResultGridFiller;
class MessageTranslator;

// The file loop of one parsing run as the stages of an OrderedPipeline. Per file:
//  - load (any thread): the message loaded and prepared (MessagePipeline::prepare);
//  - advance (one file at a time, in file order, on a worker): the reseller's rule rewrite, and
//    a copy of the rule list as this file's rules read it;
//  - extract (any thread): the rules applied to the message, whose text is freed then;
//  - commit (calling thread, file order): the STOP check, the file's messages, the progress and
//    its row, exactly as a run file by file shows and makes them; a file that could not be read
//    is noted in the outcome's `skipped` and has no row.
// Lives for one run; the services it is given outlive it.
class ParsingSteps {
public:
    struct Services {
        Prompter &prompter;
        const MessageTranslator &translator;
        ParsingObserver &observer;
        ResultGridFiller &filler;
    };

    ParsingSteps(Services services, const MessagePipeline &pipeline, RuleList &rules,
                 const QList<ParsingFile> &files, qsizetype window);

    OrderedPipeline::Stages stages();
    // Completed until a commit ends the run.
    const ParsingOutcome &outcome() const { return m_outcome; }

    // trunc(index × 100 ÷ count).
    static int progressPosition(qsizetype index, qsizetype count);

private:
    struct Slot {
        std::optional<MessageLoadError> error;
        PreparedMessage prepared;
        RuleList rules;
        QList<FieldValue> fields;
    };

    Slot &slot(qsizetype index) { return m_slots[static_cast<size_t>(index % m_window)]; }
    void load(qsizetype index);
    void advance(qsizetype index);
    void extract(qsizetype index);
    bool commit(qsizetype index);
    void showNotes(const PreparedMessage &prepared, qsizetype index);

    Services m_services;
    const MessagePipeline &m_pipeline;
    RuleList &m_rules;
    const QList<ParsingFile> &m_files;
    qsizetype m_window;
    std::vector<Slot> m_slots;
    ParsingOutcome m_outcome;
};
