/*
 * Puts the problems found in mailboxes into translated text. text() writes the heading and calls
 * line() for each problem shown; line() names the mailbox and message and takes the explanation
 * from cause(). Only the fixed phrases go through the translator: paths, numbers and reasons are
 * joined to them afterwards, so each phrase stays a constant text to look up.
 */
#include "MailboxProblems.h"

#include "lang/TLangChanger.h"

#include <algorithm>

namespace {

QString cause(const MailboxProblem &problem, const TLangChanger &translator)
{
    const auto translated = [&translator](const QString &text) {
        return translator.TranslateMessage(text);
    };
    switch (problem.kind) {
    case MailboxProblem::Kind::NotAMailbox:
        return translated(QStringLiteral("it is no mailbox: it does not begin with a \"From \" "
                                         "line. Nothing of it was parsed."));
    case MailboxProblem::Kind::Empty:
        return translated(QStringLiteral("the mailbox holds no message."));
    case MailboxProblem::Kind::CutShort:
        return translated(QStringLiteral("the message stops in the middle of a line: the mailbox "
                                         "was cut short. It was parsed as far as it goes."));
    case MailboxProblem::Kind::Unreadable:
        return translated(QStringLiteral("could not be read and was skipped:")) + QLatin1Char(' ') +
               problem.reason;
    case MailboxProblem::Kind::ReadStopped:
        // Leaves the switch for the return at the end, which so also covers a value without a
        // case.
        break;
    }
    return translated(QStringLiteral("reading stopped; the rest of the mailbox was not parsed:")) +
           QLatin1Char(' ') + problem.reason;
}

} // namespace

// Counts problems, not messages: one stopped read counts once, however many messages it may have
// cost.
qsizetype MailboxProblems::lostCount() const
{
    return std::count_if(m_problems.begin(), m_problems.end(),
                         [](const MailboxProblem &problem) { return problem.losesMessages(); });
}

QString MailboxProblems::line(const MailboxProblem &problem, const TLangChanger &translator)
{
    QString text = QLatin1Char('"') + problem.mailbox + QLatin1Char('"');
    // Number 0 means the whole mailbox, and the message part is left out. With number 3 an
    // unreadable message reads "message 3", but a stopped read says "after message 3", because
    // there the number is that of the last message given.
    if (problem.number > 0) {
        const QString label = problem.kind == MailboxProblem::Kind::ReadStopped
                                  ? translator.TranslateMessage(QStringLiteral("after message"))
                                  : translator.TranslateMessage(QStringLiteral("message"));
        text += QStringLiteral(", ") + label + QLatin1Char(' ') + QString::number(problem.number);
    }
    return text + QStringLiteral(": ") + cause(problem, translator);
}

QString MailboxProblems::text(const TLangChanger &translator) const
{
    QStringList lines{translator.TranslateMessage(QStringLiteral("Problems found in mailboxes:"))};
    // Limits the length of the report. With two problems more than kShownLines, the first
    // kShownLines are written out and the closing line gives 2.
    const qsizetype shown = std::min<qsizetype>(qsizetype(m_problems.size()), kShownLines);
    for (qsizetype i = 0; i < shown; ++i)
        lines << line(m_problems[size_t(i)], translator);
    if (qsizetype(m_problems.size()) > shown) {
        lines << translator.TranslateMessage(QStringLiteral("Further problems not shown:")) +
                     QLatin1Char(' ') + QString::number(qsizetype(m_problems.size()) - shown);
    }
    return lines.join(QStringLiteral("\r\n"));
}
