#pragma once

// GMime's parser and the memory stream it reads, made once and used for message after message,
// internal to the message readers.

#include "GLibHandles.h"

#include <gmime/gmime.h>
#include <QByteArrayView>

// Parses messages from bytes where they are, without the copy that
// g_mime_stream_mem_new_with_buffer() makes (for a large message, as much memory again): the
// stream's byte array is a view of the bytes, which a memory stream that does not own its array
// neither changes nor frees. One parser and one stream serve every parse; a parse resets them.
// The bytes must outlive the message parsed from them, and that message must be gone before the
// next parse. Used by one thread at a time.
class MimeParsing {
public:
    MimeParsing();
    MimeParsing(const MimeParsing &) = delete;
    MimeParsing &operator=(const MimeParsing &) = delete;

    // The message GMime makes of `bytes` (at most 4 GB), or nullptr when no header starts them.
    GObjectPtr<GMimeMessage> parse(QByteArrayView bytes);

private:
    GByteArray m_view{};
    GObjectPtr<GMimeStream> m_stream;
    GObjectPtr<GMimeParser> m_parser;
};
