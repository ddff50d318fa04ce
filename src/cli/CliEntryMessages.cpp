/*
 * Walks the messages of one FILE, hands the readable ones to the caller's function and reports
 * mailbox problems in between, folding both kinds of failure into one result.
 */
#include "CliEntryMessages.h"

#include "common/Prompter.h"
#include "input/FileEntry.h"
#include "mail/mailbox/MessageSequence.h"
#include "mail/mailbox/MessageSources.h"
#include "parsing/ParsingNotes.h"

namespace CliEntryMessages {

bool forEach(const QString &file, MessageSources &sources, Prompter &prompter,
             const MessageTranslator &translator,
             const std::function<bool(const SourceMessage &)> &use)
{
    bool allRead = true;
    const std::unique_ptr<MessageSequence> messages =
        sources.open(file, FileEntry::fromPath(file).name);
    while (const std::optional<SourceMessage> source = messages->next()) {
        // A source may carry both a readable message and a problem, so the two are tested
        // separately: the message is used first, then its problem is reported.
        if (source->readable && !use(*source))
            allRead = false;
        if (const std::optional<MailboxProblem> &problem = source->problem) {
            const QString text = ParsingNotes::mailboxProblem(translator, *problem);
            // Only a problem that loses messages turns the result false; others are shown and the
            // FILE still counts as read.
            if (problem->losesMessages()) {
                prompter.showError(text);
                allRead = false;
            } else {
                prompter.showMessage(text);
            }
        }
    }
    return allRead;
}

} // namespace CliEntryMessages
