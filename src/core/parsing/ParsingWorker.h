#pragma once

// The worker process of a parsing run (the program quorvix-parser): it loads and prepares the
// messages the run sends it and applies the rules to them, each in the order asked
// (WorkerProtocol). GMime and GLib share state between the threads of a process (type
// references, the slice allocator, locks of their own), so that two threads parsing mail in one
// process go little faster than one; processes share none of it.
namespace ParsingWorker {

// Serves the run at the other end of `input` and `output` (file descriptors) until `input`
// ends. Returns the exit status: 0 at the end of the input, 1 for a frame it cannot read.
int serve(int input, int output);

} // namespace ParsingWorker
