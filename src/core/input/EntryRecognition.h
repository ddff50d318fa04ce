#pragma once

#include "EntryKind.h"

#include <QString>

// Tells mailboxes from message files, for every way of adding entries and for the parsing run,
// so that both agree on what an entry is. A file that the message masks (*.eml;*.msg;*.txt) take
// stays one message, even when it begins with a "From " line; a folder that holds `cur` and `new`
// is a Maildir; a file named like a mailbox (*.mbox, *.mbx, or "mbox" as in an Apple Mail export
// "Orders.mbox/mbox") or beginning with a "From " line is an mbox, whatever else its name is.
// Mail programs' index files beside their mailboxes (*.msf) are never entries. A path that starts
// with "imap://" or "imaps://" names a folder on an IMAP server; nothing local is looked at.
namespace EntryRecognition {

// How the parsing run reads the entry at `path`. Nothing is read for a name the message masks
// take; a missing or unreadable path is a message file (reading it tells what is wrong).
EntryKind kindOf(const QString &path);

// Whether `path` is the URL of an IMAP folder: it starts with "imap://" or "imaps://" (in any
// letter case). Whether the rest of it makes sense is told when the folder is read.
bool isImapUrl(QStringView path);

// Whether the file at `path` is a mailbox file: named like one, or beginning with "From ". An
// index file never is.
bool isMailboxFile(const QString &path);

// Whether `folder` (with or without its trailing separator) holds the folders `cur` and `new`.
bool isMaildir(const QString &folder);

// Whether a file of this name is an index a mail program keeps beside a mailbox (*.msf).
bool isIndexFile(QStringView name);

// For the folder of an Apple Mail export, named "*.mbox" and holding its messages in a file
// "mbox": the path of that file. Empty for any other folder.
QString exportedMailboxFile(const QString &folder);

// Whether `bytes` begin like an mbox file: with "From ".
bool beginsLikeMbox(const QByteArray &bytes);

} // namespace EntryRecognition
