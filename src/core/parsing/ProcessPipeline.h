#pragma once

#include "WorkerProcess.h"
#include "WorkerProtocol.h"

#include <memory>
#include <QtGlobal>
#include <vector>

class ParsingSteps;

// The steps of a parsing run (ParsingSteps) with the loads and the extracts done in worker
// processes, the rest on the calling thread in item order, as OrderedPipeline takes them:
//
//   produce(i) -> load and extract in a worker -> advance(i) -> commit(i)
//
// Each item goes to the worker with the fewest items asked; at most `window` items are between
// their produce and their commit, and no more than one when those carry 64 MB of message bytes
// (the messages of an IMAP folder come with their bytes). A worker extracts an item's fields right
// after its load, with the latest rule lines it was sent (WorkerProtocol); when advance() of an
// earlier item changed the rule list since, the item is loaded and extracted again with the rule
// list as its own advance() left it. So every item's fields are those of a run item by item. While
// it waits for the workers, the calling thread calls idle() every `idleInterval` milliseconds.
//
// A worker that ends in the middle of the run (a message that crashes the MIME parser, say) is
// replaced: the item it was working on gets an error naming how it ended and no row, and its
// other items go to the new worker, so that every other message is parsed as in a run without
// it.
class ProcessPipeline {
public:
    // Starts `workers` processes of `program` and sets them up; nothing when one of them cannot
    // be started.
    static std::unique_ptr<ProcessPipeline> start(const QString &program, int workers,
                                                  WorkerProtocol::Setup setup);
    ~ProcessPipeline();

    // Returns the number of items committed.
    qsizetype run(ParsingSteps &steps, qsizetype window, int idleInterval = 15);

private:
    struct Worker;
    struct Item;
    class Run;

    ProcessPipeline(QString program, WorkerProtocol::Setup setup);
    // A new process for worker `w`, set up; false when it cannot be started.
    bool restart(int w);

    QString m_program;
    WorkerProtocol::Setup m_setup;
    std::vector<std::unique_ptr<Worker>> m_workers;
};
