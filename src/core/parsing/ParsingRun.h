#pragma once

#include "ParsingFile.h"
#include "ParsingOptions.h"
#include "ParsingOutcome.h"

#include <QList>
#include <QStringList>

class ParsingObserver;
class Prompter;
class ResellerData;
class ResultGrid;
class MessageTranslator;

// The parsing run: every listed file parsed with the rules of the checked templates into the
// result grid, which it empties first. The grid's columns and rows line up by title
// (ResultGridFiller); a message that a reseller's filter skips gets no row.
//
// Messages, all through the Prompter, in the order a run file by file shows them: a missing
// template ("File \r\n" PATH "\r\n doesn't exist!"), a message the reader left encoded
// ("IdMessage1->IsEncoded"), a repeated field ("Column already exists !"), all untranslated; a
// damaged Outlook file (ParsingNotes::damagedFile). A template that cannot be read ends the run
// with an error naming the file and the system's reason. A message file that cannot be read
// (gone since it was listed, no access) gets no row and the run goes on; the outcome lists every
// such file, which the caller shows in one error (ParsingNotes::skippedFiles) once the grid and
// its count are shown.
//
// With options.jobs above 1 the messages are loaded and parsed on that many worker threads, at
// most jobs × kFilesAheadPerJob files ahead of the last row committed; what one file leaves for
// the next (the rule rewrites of the resellers met) is carried from file to file in file order,
// one file at a time, and every message and row is committed on the calling thread in file order,
// so the grid and the messages are those of a run file by file. The observer is called on the
// calling thread only.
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

    // Files a worker thread may be ahead of the commits, per thread. A file in flight holds its
    // bytes and its text from its load until its fields are extracted (right after the load,
    // unless an earlier file is still loading), then only its row; so beyond the grid a run holds
    // at most jobs × kFilesAheadPerJob files, and mostly about one per job.
    static constexpr qsizetype kFilesAheadPerJob = 4;

    explicit ParsingRun(Services services);

    ParsingOutcome run(const Request &request, ResultGrid &grid);

private:
    Services m_services;
};
