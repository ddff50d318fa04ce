#pragma once

#include <functional>
#include <QByteArrayView>
#include <QStringList>

// The code pages in which a message file can be read again as plain text.
enum class CodePage { Utf8, Windows1251, Koi8R };

namespace CodePageText {

// The whole of `bytes` (a message file, headers and all) decoded in `codePage` and split into
// lines at CR LF, lone CR and lone LF. A byte-order mark of that encoding at the start is skipped.
// UTF-8 is strict: bytes that are not valid UTF-8 throughout give no lines at all. The
// single-byte code pages map every byte.
QStringList lines(QByteArrayView bytes, CodePage codePage);

// The same lines handed to `use` in pieces, none kept: for a reader that needs each line once, as
// a report of a large file does, so that a line of any length costs no more than a piece. Each
// line is one or more calls `use(piece, endsLine)`, the last with `endsLine` true (an empty line
// is one empty piece); a piece decodes at most 64 KB of bytes and never ends inside a character.
// Returns false, having handed out nothing, where lines() gives no lines for an invalid file.
bool forEachLinePiece(QByteArrayView bytes, CodePage codePage,
                      const std::function<void(QStringView piece, bool endsLine)> &use);

// How many lines lines() gives, found without decoding any.
qsizetype lineCount(QByteArrayView bytes, CodePage codePage);

// The code page's name ("UTF-8", "windows-1251", "KOI8-R").
const char *name(CodePage codePage);

// False when this system has no decoder for the code page (the single-byte ones come from ICU).
bool isAvailable(CodePage codePage);

} // namespace CodePageText
