#pragma once

#include <QByteArray>
#include <QByteArrayView>

// What tells one message from every other, so that the orders database stores it once: its
// Message-ID when it has one, else a digest of the message itself. The same mail gives the same
// key whether it comes as a message file, from an mbox or from a Maildir.
namespace MessageKey {

// The key of a Message-ID header value as the message writes it: unfolded, without the blanks
// around it and without its angle brackets. Empty when the value holds nothing.
QByteArray fromMessageId(QByteArrayView written);

// The SHA-256 (lower-case hex) of an Internet message as a stand-alone file holds it, every line
// end counted as CR LF (a bare LF or a bare CR is read as CR LF, and a last line without one is
// counted with one), so that a message stored with either kind of line end, or copied into a
// mailbox, gives one key.
QByteArray digestOfMessage(QByteArrayView bytes);

// The SHA-256 (lower-case hex) of a file's bytes as they are (an Outlook message file).
QByteArray digestOfFile(QByteArrayView bytes);

} // namespace MessageKey
