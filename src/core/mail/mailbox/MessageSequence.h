#pragma once

#include "SourceMessage.h"

#include <memory>
#include <optional>
#include <QString>

// The messages of one input entry, in order, found one at a time: a message file is one message,
// an mbox gives its messages in file order as a scan of its separator lines finds them, a Maildir
// the files of its cur and new folders in delivery order. Finding a message reads none of its
// bytes (SourceMessage::load() does, on any thread), so an entry of any size is never held
// whole. Problems of a mailbox come in order among its messages: as the message they concern
// (a last message cut short), or as items of their own (SourceMessage::readable false).
// One sequence is used by one thread at a time.
class MessageSequence {
public:
    virtual ~MessageSequence() = default;

    // The next message or problem; nothing after the last.
    virtual std::optional<SourceMessage> next() = 0;
    // Whether next() would give its item at once, without waiting for a server (files: always);
    // a run with other work to do then does that first.
    virtual bool nextIsReady() const { return true; }
    // How far through the entry the messages given so far reach, from 0 to 1: by bytes in an
    // mbox, by messages in a Maildir.
    virtual double progress() const = 0;

    // The messages of the entry at `path` whose file list shows it as `caption`, read as
    // EntryRecognition tells its kind. Nothing is read before the first next().
    static std::unique_ptr<MessageSequence> open(const QString &path, const QString &caption);
};
