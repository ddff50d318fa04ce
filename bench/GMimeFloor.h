#pragma once

#include <QStringList>

// The floor of message loading: read each file and let GMime build its MIME tree, nothing else.
// Returns the number of messages parsed. Calls g_mime_init() first.
qint64 bareGMimeParse(const QStringList &files);

// The same on `threads` threads at once, the files dealt out in turn; for what the machine and
// GMime give on several threads without any of the program's own work.
qint64 bareGMimeParseOnThreads(const QStringList &files, int threads);
