#pragma once

#include <functional>
#include <QString>

class MessageSources;
class MessageTranslator;
class Prompter;
struct SourceMessage;

// The messages of one FILE of a command: a message file gives one, a mailbox (an mbox file, a
// Maildir folder, an IMAP folder's URL) each of its messages in order. A mailbox's problems are
// reported as they come, through the prompter: as errors when messages are lost (a message that
// cannot be read), as messages otherwise (an empty mailbox, a last message cut short).
namespace CliEntryMessages {

// Hands each readable message of `file` to `use`, which returns false when it could not handle
// it. Returns false when `use` did so once or the mailbox lost messages.
bool forEach(const QString &file, MessageSources &sources, Prompter &prompter,
             const MessageTranslator &translator,
             const std::function<bool(const SourceMessage &)> &use);

} // namespace CliEntryMessages
