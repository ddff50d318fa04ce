#pragma once

#include "mail/mailbox/MailboxProblem.h"

#include <QString>
#include <vector>

class TLangChanger;

// The problems of mailboxes that a parsing run meets, told in one message when it ends rather
// than in a box each: a Maildir of a thousand unreadable files would otherwise ask for a
// thousand clicks. Each line names the mailbox, the message's number when one is concerned, and
// what happened to it.
class MailboxProblems {
public:
    // Lines shown at most; the message then says how many more there are.
    static constexpr qsizetype kShownLines = 30;

    void add(const MailboxProblem &problem) { m_problems.push_back(problem); }
    bool isEmpty() const { return m_problems.empty(); }
    // Problems after which a mailbox or a message gave no row.
    qsizetype lostCount() const;

    // The heading and one line per problem, in the order they were met.
    QString text(const TLangChanger &translator) const;

    // One problem's line: "\"PATH\", message N: what happened".
    static QString line(const MailboxProblem &problem, const TLangChanger &translator);

private:
    std::vector<MailboxProblem> m_problems;
};
