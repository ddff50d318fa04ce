#pragma once

#include "mail/MessageLoadError.h"

#include <QList>
#include <QString>

class MessageTranslator;

// Texts that a parsing run (and "quorvix-cli show") shows about the files it reads. Fixed texts
// are translated piece by piece; paths, causes and the libraries' words are not.
namespace ParsingNotes {

// A file whose content is damaged: it keeps its row, with what could be read.
QString damagedFile(const MessageTranslator &translator, const QString &path,
                    const QString &damage);

// The files that could not be read at all, one "PATH: cause" line each, in file order: the run
// went on without them, and they have no row.
QString skippedFiles(const MessageTranslator &translator, const QList<MessageLoadError> &skipped);

} // namespace ParsingNotes
