#pragma once

#include "mail/mailbox/MailboxProblem.h"
#include "mail/MessageLoadError.h"

#include <QList>
#include <QString>

class MessageTranslator;
class Prompter;
struct ParsingOutcome;

// Texts that a parsing run (and "quorvix-cli show") shows about the files it reads. Fixed texts
// are translated piece by piece; paths, causes and the libraries' words are not.
namespace ParsingNotes {

// A file whose content is damaged: it keeps its row, with what could be read.
QString damagedFile(const MessageTranslator &translator, const QString &path,
                    const QString &damage);

// The message files that could not be read at all, under their heading, one "PATH: cause" line
// each, in file order: the run went on without them, and they have no row.
QString skippedFiles(const MessageTranslator &translator, const QList<MessageLoadError> &skipped);

// One problem of a mailbox: "\"PATH\", message N: what happened" ("\"PATH\": ..." for the mailbox
// as a whole).
QString mailboxProblem(const MessageTranslator &translator, const MailboxProblem &problem);

// What a run that went to its end could not read, in one text: the skipped message files, the
// skipped messages of mailboxes and server folders, the mailboxes that could not be read at all,
// then the other problems of mailboxes, each under its heading. Empty when there is nothing to
// say.
QString closingNote(const MessageTranslator &translator, const ParsingOutcome &outcome);

// Shows closingNote() when there is one: as an error when a message may be missing from the
// grid (ParsingOutcome::lostMessages()), as a message otherwise.
void showClosingNote(Prompter &prompter, const MessageTranslator &translator,
                     const ParsingOutcome &outcome);

} // namespace ParsingNotes
