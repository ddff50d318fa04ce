#pragma once

#include "MboxScanner.h"
#include "MessageSequence.h"

#include <optional>
#include <QFile>

// The messages of an mbox file, found by MboxScanner while the sequence is read. Message n gets
// the caption "<mailbox name>#<n>". A file that cannot be opened, is empty or does not begin with
// a "From " line gives one problem; a read that fails in the middle gives the messages before it,
// then a problem; a last message cut short comes with its problem.
class MboxSequence : public MessageSequence {
public:
    MboxSequence(const QString &path, const QString &caption);

    std::optional<SourceMessage> next() override;
    double progress() const override;

    // The mailbox's name in its messages' captions: the entry's caption, or for the file "mbox"
    // of an Apple Mail export, whose mailboxes all have that name, the name of its folder
    // ("Orders.mbox").
    static QString mailboxName(const QString &path, const QString &caption);

private:
    // Opens the file and reads its first line; a problem when it holds no messages.
    std::optional<SourceMessage> begin();
    SourceMessage problem(MailboxProblem::Kind kind, const QString &reason = {}) const;

    QString m_path;
    QString m_name;
    QFile m_file;
    std::optional<MboxScanner> m_scanner;
    qint64 m_size = 0;
    qsizetype m_number = 0; // messages given so far
    bool m_started = false;
    bool m_done = false;
};
