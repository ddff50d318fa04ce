/*
 * Loads a found message according to the kind of entry it came from. An mbox message is cut out of
 * its file, a Maildir message is a whole file, and an IMAP message already carries its bytes;
 * these three are parsed from memory under one .eml name. A message file is loaded by its path
 * instead.
 */
#include "SourceMessage.h"

#include "FileRange.h"
#include "FromQuoting.h"
#include "mail/MessageLoader.h"
#include "MaildirFiles.h"

#include <QFileInfo>

namespace {

// A message of a mailbox is an Internet message, loaded as a file of this name would be.
const QString kMessageFileName = QStringLiteral("message.eml");

MessageLoadResult loadMboxMessage(const SourceMessage &message, LoadWorkspace &workspace)
{
    std::variant<QByteArray, QString> read =
        FileRange::read(message.path, message.offset, message.length);
    if (const QString *reason = std::get_if<QString>(&read))
        return MessageLoadError{message.mailbox, *reason};
    QByteArray bytes = std::get<QByteArray>(std::move(read));
    // Done in place before parsing, so the loader gets the bytes as a stand-alone file would hold
    // them.
    FromQuoting::undo(bytes);
    return MessageLoader::fromBytes(std::move(bytes), kMessageFileName, workspace);
}

MessageLoadResult loadMaildirMessage(const SourceMessage &message, LoadWorkspace &workspace)
{
    std::variant<QByteArray, MessageLoadError> read = MessageLoader::readFile(message.path);
    // The lookup runs only after a failed read. A file that exists but cannot be read keeps its
    // own error.
    if (std::holds_alternative<MessageLoadError>(read) && !QFileInfo::exists(message.path)) {
        const QString moved =
            MaildirFiles::renamed(message.mailbox, QFileInfo(message.path).fileName());
        // Without a new name, `read` still holds the first error, which is then returned.
        if (!moved.isEmpty())
            read = MessageLoader::readFile(moved);
    }
    if (const MessageLoadError *error = std::get_if<MessageLoadError>(&read))
        return *error;
    return MessageLoader::fromBytes(std::get<QByteArray>(std::move(read)), kMessageFileName,
                                    workspace);
}

} // namespace

SourceMessage SourceMessage::problemOnly(EntryKind kind, const MailboxProblem &problem)
{
    SourceMessage item;
    item.kind = kind;
    item.caption = problem.mailbox;
    item.path = problem.mailbox;
    item.mailbox = problem.mailbox;
    item.number = problem.number;
    item.problem = problem;
    item.readable = false;
    return item;
}

QString SourceMessage::location() const
{
    if (kind == EntryKind::Mbox)
        return path + QLatin1Char('#') + QString::number(number);
    // Built from `mailbox`, since `path` may already end in ";UID=" and the number: folder URL F
    // and number 7 give "F;UID=7".
    if (kind == EntryKind::ImapFolder)
        return mailbox + QStringLiteral(";UID=") + QString::number(number);
    return path;
}

MessageLoadResult SourceMessage::load() const
{
    LoadWorkspace workspace;
    return load(workspace);
}

MessageLoadResult SourceMessage::load(LoadWorkspace &workspace) const
{
    switch (kind) {
    case EntryKind::Mbox:
        return loadMboxMessage(*this, workspace);
    case EntryKind::Maildir:
        return loadMaildirMessage(*this, workspace);
    case EntryKind::ImapFolder:
        return MessageLoader::fromBytes(bytes, kMessageFileName, workspace);
    case EntryKind::MessageFile:
        // Leaves the switch for the load by path below.
        break;
    }
    return MessageLoader::load(path, workspace);
}
