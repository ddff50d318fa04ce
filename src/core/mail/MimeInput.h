#pragma once

// What the message reader hands GMime of a message, internal to the message readers.

#include <optional>
#include <QByteArray>
#include <QByteArrayView>

// The reader needs the header facts of a message and its first text; GMime builds the MIME
// tree of everything it is given, the attachments of a multipart included, and an object for
// every header line. So the reader gives it less, where less cannot change what it reads:
//  - the bytes up to the end of the first leaf of a top-level multipart (the first part of the
//    multipart, or of the multipart that is its first part, and so on), the delimiter line that
//    ends it included: the first leaf and everything on the way to it lie before, whatever GMime
//    makes of the rest;
//  - of a message of at most kFilterLimit bytes (what is left of it), the top-level header block
//    with only the fields that facts are read from (sender, subject, date, Message-ID, the
//    Content- fields), without the trace, signature, recipient and other fields.
// Anything unusual (a header line that is no field, two Content-Type fields, no boundary, no
// second delimiter line) gives the bytes as they are. Where the bytes were cut, the reader checks
// that GMime ended the first leaf before the last line (MimeBody::firstLeafEndsBefore), and
// parses the whole message otherwise: a first part that GMime reads differently (its own
// multipart with the same boundary, say) costs a second parse, never a different result.
namespace MimeInput {

// Messages up to this size lose their unread header fields; the copy costs little beside the
// parse, and a larger message spends its time in its body.
constexpr qsizetype kFilterLimit = 1 << 20;

struct Input {
    // The bytes to parse: a view of the message, or of the caller's buffer that holds a
    // shortened copy.
    QByteArrayView bytes;
    // Where the last line of `bytes` starts when they end after the first leaf of a multipart
    // (that line is the delimiter that ends it); -1 when they hold the whole body.
    qsizetype cutLine = -1;
    // The value of the Message-ID field as written (all after its colon) when `bytes` leave the
    // field out: GMime need not read it, as only its raw value is wanted (MessageKey).
    std::optional<QByteArray> messageId;
};

Input essentials(QByteArrayView message, QByteArray &buffer);

} // namespace MimeInput
