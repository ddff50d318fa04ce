#pragma once

// The body text of a parsed MIME message, internal to the message readers.

#include <gmime/gmime.h>
#include <optional>
#include <QString>

namespace MimeBody {

struct Text {
    // The decoded text of the first leaf part when that part is a text part; nothing when the
    // first leaf is an attachment, a non-text part or missing.
    std::optional<QString> text;
    // The content on the way to the first leaf is encrypted or wrapped (PGP/MIME, S/MIME), which
    // the reader cannot undo: there is no text to read.
    bool stillEncoded = false;
};

// Walks from the top-level part down the first branch of each multipart to the first leaf.
// A text part is a text/* part that is neither marked as an attachment nor named as a file;
// its content is decoded from its transfer encoding and its charset (see CharsetText).
Text firstText(GMimeMessage *message);

} // namespace MimeBody
