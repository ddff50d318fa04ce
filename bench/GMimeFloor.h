#pragma once

#include <QStringList>

// The floor of message loading: read each file and let GMime build its MIME tree, nothing else.
// Returns the number of messages parsed. Calls g_mime_init() first.
qint64 bareGMimeParse(const QStringList &files);
