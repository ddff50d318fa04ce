#pragma once

#include "LoadedMessage.h"

#include <QByteArrayView>

// Reads an Outlook message file (.msg, an OLE2 compound file) with libgsf.
namespace MsgReader {

// Fills `format`, the header facts, `lines` and `rawLines` from the bytes of one .msg file; the
// other fields stay empty.
// - from: the sender's SMTP address; when the sender is known only by an Exchange path, the
//   From of the transport headers; else the SMTP address of the one the message was sent for.
// - subject; date: the client-submit time, else the transport headers' Date, else the delivery
//   time (saved drafts and many exported items keep only that).
// - charset and transfer encoding: those of the transport headers, when the file keeps them.
// - messageKey: the Internet Message-ID property, when the file has one.
// - lines: the plain-text body; without one, the source of the HTML body. The raw lines are the
//   same lines, as the file holds no other text.
// Never fails: a compound file that holds no message gives empty facts; a damaged one gives what
// could be read, with `damage` saying what is wrong. libgsf's own complaints about the damage
// are kept off standard error (LibraryDiagnostics). Safe to call from several threads at once.
LoadedMessage read(QByteArrayView bytes);

} // namespace MsgReader
