#pragma once

#include "MessageSequence.h"

#include <memory>
#include <QString>

// Where a parsing run gets the messages of its entries. Local entries (message files, mboxes,
// Maildirs) need nothing but their path; an entry on a server needs a connection, a password and
// the state of earlier runs, which an implementation of its own brings (the IMAP room's
// ImapSources). Used on the run's calling thread only.
class MessageSources {
public:
    virtual ~MessageSources() = default;

    // The messages of the entry at `path`, shown in the file list as `caption`.
    virtual std::unique_ptr<MessageSequence> open(const QString &path, const QString &caption) = 0;

    // Told of every item of a sequence once the run has committed it (its row made, or its
    // problem noted), in the order the sequences gave them. Items a run never committed (it was
    // stopped, or a read failed before them) are never told.
    virtual void committed(const SourceMessage &message) = 0;
};

// The sources of local entries: MessageSequence::open(), nothing remembered.
class LocalMessageSources : public MessageSources {
public:
    std::unique_ptr<MessageSequence> open(const QString &path, const QString &caption) override
    {
        return MessageSequence::open(path, caption);
    }
    void committed(const SourceMessage &) override {}
};
