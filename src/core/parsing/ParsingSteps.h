#pragma once

#include "mail/LoadWorkspace.h"
#include "mail/mailbox/MessageSources.h"
#include "mail/MessageLoadError.h"
#include "MessagePipeline.h"
#include "OrderedPipeline.h"
#include "ParsingFile.h"
#include "ParsingOutcome.h"
#include "PreparedMessage.h"
#include "RowTexts.h"
#include "rules/FieldValue.h"
#include "rules/RuleList.h"

#include <memory>
#include <optional>
#include <QList>
#include <vector>

class ParsingObserver;
class Prompter;
class ResultGridFiller;
class MessageTranslator;

// The message loop of one parsing run as the stages of an OrderedPipeline. Each entry of the file
// list gives its messages (MessageSequence, from the run's MessageSources: one for a message file,
// every message of a mailbox or of a server's folder).
// Per message:
//  - produce (calling thread, in order): the next message of the entry being read, or of the
//    next entry, and the progress position before it;
//  - load (any thread): the message read, loaded and prepared (MessagePipeline::prepare);
//  - advance (one message at a time, in order, on a worker): the reseller's rule rewrite, and
//    a copy of the rule list as this message's rules read it;
//  - extract (any thread): the rules applied to the message, whose text is freed then;
//  - commit (calling thread, in order): the STOP check, the message's notes, the progress and
//    its row, exactly as a run message by message shows and makes them; a message that could
//    not be read is noted in the outcome's `skipped` and has no row, and a mailbox's other
//    problems go to its `mailboxProblems`; then the sources are told the item was committed.
// Lives for one run; the services it is given outlive it.
class ParsingSteps {
public:
    struct Services {
        Prompter &prompter;
        const MessageTranslator &translator;
        ParsingObserver &observer;
        ResultGridFiller &filler;
        MessageSources &sources;
    };

    // `workers` is the number of threads whose load steps may run at once (each with a workspace
    // of its own).
    ParsingSteps(Services services, const MessagePipeline &pipeline, RuleList &rules,
                 const QList<ParsingFile> &files, qsizetype window, int workers);

    OrderedPipeline::Stages stages();
    // Completed until a commit ends the run.
    const ParsingOutcome &outcome() const { return m_outcome; }

    // The steps one by one, for a run whose loads and extracts are done elsewhere (in worker
    // processes: ProcessPipeline), in the same order as the stages'. The slot of an item is
    // reused by item + window once the item is committed.
    bool produce(qsizetype index);
    // Whether produce() would wait for the current entry (a folder on a server) to give more.
    bool produceWouldWait() const { return m_sequence && !m_sequence->nextIsReady(); }
    // Of an item produced: its message, and whether there is anything to load.
    const SourceMessage &source(qsizetype index) { return slot(index).source; }
    // The outcome of its load and preparation, made elsewhere: the error, or the prepared
    // message (whose text is not needed here).
    void loaded(qsizetype index, std::optional<MessageLoadError> error, PreparedMessage prepared);
    // The reseller's rule rewrite, in item order. True when it changed the rule list.
    bool advance(qsizetype index);
    // Whether the item has fields to extract (after its load): read without error, not skipped.
    bool parses(qsizetype index) { return parses(slot(index)); }
    // The rule list as the item's fields are to be extracted with (after its advance()).
    const RuleList &rules() const { return m_rules; }
    // The rule list as an item's advance() left it.
    const RuleList &rulesOf(qsizetype index) { return slot(index).rules; }
    // The outcome of its load, preparation and extraction, made elsewhere: the error, or the
    // prepared message (whose text and fixed cells are not needed here) and the texts of the row's
    // cells (RowTexts: the fixed cells, then the fields). The item takes `cells`, which gets the
    // room of the item's own.
    void answered(qsizetype index, std::optional<MessageLoadError> error, PreparedMessage prepared,
                  RowTexts &cells);
    // Its fields extracted again, elsewhere: the fields of `cells` replace the item's.
    void reextracted(qsizetype index, const RowTexts &cells);
    bool commit(qsizetype index);
    void idle();

    // trunc((entry + within) × 100 ÷ count): the share of the entries finished before a message,
    // `within` being the share of its own entry before it (0 for a message file).
    static int progressPosition(qsizetype entry, double within, qsizetype count);

private:
    struct Slot {
        SourceMessage source;
        int position = 0;
        std::optional<MessageLoadError> error;
        PreparedMessage prepared;
        RuleList rules;
        QList<FieldValue> fields;
        // The row's texts, when the item was answered() (its fixed cells and fields are then
        // not in `prepared` and `fields`).
        RowTexts cells;
        bool answered = false;

        // Empty again, keeping the room of `cells`.
        void reset();
    };

    Slot &slot(qsizetype index) { return m_slots[static_cast<size_t>(index % m_window)]; }
    void load(qsizetype index, int worker);
    void extract(qsizetype index);
    void showNotes(const Slot &s);
    // Notes what went wrong with the slot's message or mailbox in the outcome.
    void noteProblems(const Slot &s);
    // Whether the slot holds a message to parse: read without error, not skipped.
    static bool parses(const Slot &s);

    Services m_services;
    const MessagePipeline &m_pipeline;
    RuleList &m_rules;
    const QList<ParsingFile> &m_files;
    qsizetype m_window;
    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<LoadWorkspace>> m_workspaces; // by worker
    ParsingOutcome m_outcome;
    // The entry whose messages are being produced, and its sequence (calling thread only).
    qsizetype m_entry = -1;
    std::unique_ptr<MessageSequence> m_sequence;
    qsizetype m_committed = 0; // messages committed, for the observer's index
};
