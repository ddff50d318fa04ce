/*
 * Chooses the reader of an entry by the kind EntryRecognition::kindOf() finds for its path; what
 * is neither an mbox nor a Maildir is given as one message file.
 */
#include "MessageSequence.h"

#include "input/EntryRecognition.h"
#include "MaildirSequence.h"
#include "MboxSequence.h"
#include "MessageFileSequence.h"

std::unique_ptr<MessageSequence> MessageSequence::open(const QString &path, const QString &caption)
{
    switch (EntryRecognition::kindOf(path)) {
    case EntryKind::Mbox:
        return std::make_unique<MboxSequence>(path, caption);
    case EntryKind::Maildir:
        // No caption is passed: a Maildir's messages go by their file names.
        return std::make_unique<MaildirSequence>(path);
    case EntryKind::MessageFile:
    case EntryKind::ImapFolder: // needs a connection: MessageSources of the IMAP room
        break;
    }
    return std::make_unique<MessageFileSequence>(path, caption);
}
