#pragma once

// How one parsing run fills the result grid and how it spreads its work.
struct ParsingOptions {
    bool showFrom = true;  // a "From" column holding each message's reseller tag
    bool showDate = false; // a "Date" column holding each message's Date header, local time
    // Threads that load and parse messages; 1 or less works file by file on the calling thread.
    // The grid and the messages come out the same whatever the number.
    int jobs = 1;
    // Messages of other senders than the resellers whose only text is HTML are read as the text
    // a reader sees (MessagePipeline::Options::htmlAsText).
    bool htmlAsText = false;
    // With more than one job: the messages are loaded and their rules applied in worker processes
    // (quorvix-parser, ProcessPipeline) where the system and the program allow it, else on worker
    // threads of this process. Off: always on threads.
    bool workerProcesses = true;
};
