#include "ParsingNotes.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "ParsingOutcome.h"

#include <QStringList>

namespace ParsingNotes {

namespace {

QString problemCause(const MessageTranslator &translator, const MailboxProblem &problem)
{
    switch (problem.kind) {
    case MailboxProblem::Kind::NotAMailbox:
        return translator.translate(QStringLiteral("it is no mailbox: it does not begin with a "
                                                   "\"From \" line. Nothing of it was parsed."));
    case MailboxProblem::Kind::Empty:
        return translator.translate(QStringLiteral("the mailbox holds no message."));
    case MailboxProblem::Kind::CutShort:
        return translator.translate(
            QStringLiteral("the message stops in the middle of a line: the mailbox was cut "
                           "short. It was parsed as far as it goes."));
    case MailboxProblem::Kind::Unreadable:
        // Returned as it came, without translation, because it is a cause and not one of the fixed
        // texts.
        return problem.reason;
    case MailboxProblem::Kind::ReadStopped:
        // Leaves the switch for the return below, where the fixed text is followed by the reason.
        break;
    }
    return translator.translate(
               QStringLiteral("reading stopped; the rest of the mailbox was not parsed:")) +
           QLatin1Char(' ') + problem.reason;
}

// `heading`, then one "PATH: cause" line per item.
QString skippedList(const QString &heading, const QList<MessageLoadError> &skipped)
{
    QStringList lines{heading};
    for (const MessageLoadError &error : skipped)
        lines << error.path + QStringLiteral(": ") + error.reason;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

QString damagedFile(const MessageTranslator &translator, const QString &path, const QString &damage)
{
    // For the path a.msg and the damage "x" this reads: The file "a.msg" is a damaged Outlook
    // message file (x); its row holds what could be read of it.
    return translator.translate(QStringLiteral("The file")) + QStringLiteral(" \"") + path +
           QStringLiteral("\" ") +
           translator.translate(QStringLiteral("is a damaged Outlook message file")) +
           QStringLiteral(" (") + damage + QStringLiteral("); ") +
           translator.translate(QStringLiteral("its row holds what could be read of it."));
}

QString skippedFiles(const MessageTranslator &translator, const QList<MessageLoadError> &skipped)
{
    return skippedList(translator.translate(QStringLiteral(
                           "These message files could not be read and have no row:")),
                       skipped);
}

QString mailboxProblem(const MessageTranslator &translator, const MailboxProblem &problem)
{
    QString text = QLatin1Char('"') + problem.mailbox + QLatin1Char('"');
    // A number of 0 means that the problem concerns the mailbox as a whole, and the line then goes
    // from the path straight to the cause.
    if (problem.number > 0) {
        // When reading stopped, the number tells the place after which it did, not a message that
        // is itself at fault. Number 3 in in.mbox gives: "in.mbox", after message 3: reading
        // stopped; and so on.
        const QString label = problem.kind == MailboxProblem::Kind::ReadStopped
                                  ? translator.translate(QStringLiteral("after message"))
                                  : translator.translate(QStringLiteral("message"));
        text += QStringLiteral(", ") + label + QLatin1Char(' ') + QString::number(problem.number);
    }
    return text + QStringLiteral(": ") + problemCause(translator, problem);
}

QString closingNote(const MessageTranslator &translator, const ParsingOutcome &outcome)
{
    QStringList parts;
    if (!outcome.skipped.isEmpty())
        parts << skippedFiles(translator, outcome.skipped);
    if (!outcome.skippedMessages.isEmpty()) {
        parts << skippedList(translator.translate(QStringLiteral(
                                 "These messages could not be read and have no row:")),
                             outcome.skippedMessages);
    }
    if (!outcome.skippedMailboxes.isEmpty()) {
        parts << skippedList(translator.translate(QStringLiteral(
                                 "These mailboxes could not be read; none of their messages has "
                                 "a row:")),
                             outcome.skippedMailboxes);
    }
    if (!outcome.mailboxProblems.isEmpty()) {
        QStringList lines{translator.translate(QStringLiteral("Problems found in mailboxes:"))};
        for (const MailboxProblem &problem : outcome.mailboxProblems)
            lines << mailboxProblem(translator, problem);
        parts << lines.join(QStringLiteral("\r\n"));
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}

void showClosingNote(Prompter &prompter, const MessageTranslator &translator,
                     const ParsingOutcome &outcome)
{
    const QString note = closingNote(translator, outcome);
    if (note.isEmpty())
        return;
    // Decides only how the note is presented; its text is the same either way.
    if (outcome.lostMessages())
        prompter.showError(note);
    else
        prompter.showMessage(note);
}

} // namespace ParsingNotes
