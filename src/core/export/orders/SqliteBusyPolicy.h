#pragma once

// How long a connection to a shared SQLite database waits for another program that holds it.
struct SqliteBusyPolicy {
    // One statement waits this long (milliseconds) for a lock before it reports "busy".
    int busyTimeoutMs = 1000;
    // A busy BEGIN, COMMIT or backup is tried again until this much time (milliseconds) has
    // passed since its first try.
    int maxWaitMs = 10 * 60 * 1000;
};
