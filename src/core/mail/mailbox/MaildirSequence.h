#pragma once

#include "MaildirFiles.h"
#include "MessageSequence.h"

#include <optional>

// The messages of a Maildir folder in delivery order (MaildirFiles), each under its file's name.
// They are listed at the first next(). A cur or new folder that cannot be listed gives a problem
// before the messages of the other; a Maildir without messages gives one problem.
class MaildirSequence : public MessageSequence {
public:
    explicit MaildirSequence(const QString &path);

    std::optional<SourceMessage> next() override;
    double progress() const override;

private:
    SourceMessage problem(MailboxProblem::Kind kind, const QString &reason = {}) const;

    QString m_path;
    std::optional<MaildirFiles::Listing> m_listing;
    qsizetype m_given = 0;         // messages given so far
    qsizetype m_problemsGiven = 0; // of m_listing->unreadable
    bool m_done = false;
};
