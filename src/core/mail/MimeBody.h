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
    // The text is the source of an HTML part (text/html).
    bool html = false;
    // The content on the way to the first leaf is encrypted or wrapped (PGP/MIME, S/MIME), which
    // the reader cannot undo: there is no text to read.
    bool stillEncoded = false;
};

// Walks from the top-level part down the first branch of each multipart to the first leaf.
// A text part is a text/* part, or one declared just "text", that is not marked as an
// attachment and, when it is a part of a multipart, not named as a file (the only part of a
// message is its text whatever name it carries); its content is decoded from its transfer
// encoding and its charset (see CharsetText).
Text firstText(GMimeMessage *message);

// Whether the first leaf is a part whose content ends before `offset` of the bytes parsed.
bool firstLeafEndsBefore(GMimeMessage *message, qint64 offset);

// The charset parameter of a part as written, also of a part declared just "text" (whose
// parameters GMime drops); empty when there is none.
QString charsetOf(GMimeObject *part);

} // namespace MimeBody
