#pragma once

#include "LoadedMessage.h"
#include "LoadWorkspace.h"

#include <QByteArrayView>

// Reads an Internet message (RFC 5322 headers, MIME parts) with GMime.
namespace MimeReader {

// Fills `format`, the header facts, `lines` and `stillEncoded` from the bytes of one message
// file; the other fields stay empty. Never fails: bytes that hold no message give empty facts.
// A leading UTF-8 byte-order mark is ignored. Bytes without any header line are taken as a
// body without headers, unless they hold NUL bytes (binary data), which give no lines.
// Safe to call from several threads at once, each with its own workspace.
LoadedMessage read(QByteArrayView bytes, LoadWorkspace &workspace);
LoadedMessage read(QByteArrayView bytes);

// The same facts with GMime given every byte of the message, which read() leaves out where they
// cannot change the facts (MimeInput): what read() must give, for the tests.
LoadedMessage readWhole(QByteArrayView bytes);

} // namespace MimeReader
