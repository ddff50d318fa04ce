#pragma once

#include "mail/mailbox/MessageSources.h"
#include "MessagePipeline.h"
#include "ParsingFile.h"
#include "ParsingOptions.h"
#include "ParsingOutcome.h"

#include <QList>
#include <QStringList>

class ParsingObserver;
class ProcessPipeline;
class Prompter;
class RuleList;
class ResellerData;
class ResultGrid;
class MessageTranslator;

// The parsing run: every message of the listed entries parsed with the rules of the checked
// templates into the result grid, which it empties first. An entry is a message file, or a
// mailbox (an mbox file, a Maildir folder or a folder on an IMAP server) whose messages are read
// one by one as separate files would be (MessageSequence). The grid's columns and rows line up by
// title (ResultGridFiller); a message that a reseller's filter skips gets no row.
//
// Messages, all through the Prompter, in the order a run file by file shows them: a missing
// template ("File \r\n" PATH "\r\n doesn't exist!", translated), a message the reader left
// encoded ("IdMessage1->IsEncoded", untranslated), the fields of the first row that repeat a
// column's title ("Column already exists !" translated, a line break and the titles joined by
// ", ", once per run), a damaged Outlook file (ParsingNotes::damagedFile). A template that
// cannot be read ends the run with an error naming the file and the system's reason. A message
// file or a message of a mailbox that cannot be read (gone since it was listed, no access) gets
// no row and the run goes on; so do the other problems of mailboxes (one that is empty or is
// none, a last message cut short). The outcome lists them all, which the caller shows in one
// message (ParsingNotes::closingNote) once the grid and its count are shown.
//
// With options.jobs above 1 the messages are loaded and parsed by that many worker processes
// (ProcessPipeline; on worker threads where no worker process can be started, or with
// options.workerProcesses off), at most jobs × kFilesAheadPerJob messages ahead of the last row
// committed; what one message leaves
// for the next (the rule rewrites of the resellers met) is carried from message to message in
// order, one at a time, and every note and row is committed on the calling thread in order, so
// the grid and the messages are those of a run message by message. The messages of a mailbox
// are found on the calling thread as the run goes (only a few ahead), and loaded on the workers.
// The observer is called on the calling thread only; STOP is taken between two messages.
class ParsingRun {
public:
    struct Services {
        Prompter &prompter;
        const MessageTranslator &translator;
        const ResellerData &resellers;
        ParsingObserver &observer;
    };
    struct Request {
        QList<ParsingFile> files;
        QStringList templates; // paths of the checked templates, in list order
        ParsingOptions options;
    };

    // Messages a worker thread may be ahead of the commits, per thread. A message in flight holds
    // its bytes and its text from its load until its fields are extracted (right after the load,
    // unless an earlier message is still loading), then only its row; so beyond the grid a run
    // holds at most jobs × kFilesAheadPerJob messages, and mostly about one per job.
    static constexpr qsizetype kFilesAheadPerJob = 4;
    // The same for worker processes, which hold no message between two requests: what is in
    // flight is the requests (a message of an IMAP folder with its bytes) and the answers (a row
    // each; and no more requests than 64 MB of messages' bytes), beside the one message each
    // worker reads. Enough that a worker always has work while the run takes the answers of the
    // others in batches.
    static constexpr qsizetype kFilesAheadPerProcess = 256;

    // Entries are read as local files, mailboxes and folders (LocalMessageSources).
    explicit ParsingRun(Services services);
    // Entries are read from `sources` (which outlives the run): so are folders on a server.
    ParsingRun(Services services, MessageSources &sources);

    ParsingOutcome run(const Request &request, ResultGrid &grid);

private:
    // The worker processes of a run of `jobs`; nothing where they cannot be had.
    std::unique_ptr<ProcessPipeline>
    startProcesses(int jobs, const MessagePipeline::Options &options, const RuleList &rules) const;

    Services m_services;
    LocalMessageSources m_localSources;
    MessageSources &m_sources;
};
