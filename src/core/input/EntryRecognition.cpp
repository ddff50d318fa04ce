/*
 * Sorts entries into kinds, trying the cheapest evidence first: the text of the path, then what
 * the file system says about it, and a file's first bytes last. kindOf() runs the tests in a fixed
 * order and the first that fits wins, so reordering them changes results.
 */
#include "EntryRecognition.h"

#include "InputMasks.h"
#include "MaskList.h"
#include "PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace EntryRecognition {

namespace {

const QByteArray kSeparatorStart = QByteArrayLiteral("From ");

QStringView nameOf(const QString &path)
{
    return QStringView(path).sliced(PathText::nameStart(path));
}

bool beginsWithSeparator(const QString &path)
{
    QFile file(path);
    // Unbuffered keeps the read to the five bytes asked for, which matters when a scan tests many
    // large files. A file that cannot be opened counts as having no separator.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    return beginsLikeMbox(file.read(kSeparatorStart.size()));
}

} // namespace

bool beginsLikeMbox(const QByteArray &bytes)
{
    return bytes.startsWith(kSeparatorStart);
}

bool isImapUrl(QStringView path)
{
    return path.startsWith(QLatin1String("imap://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("imaps://"), Qt::CaseInsensitive);
}

bool isIndexFile(QStringView name)
{
    return name.endsWith(QLatin1String(".msf"), Qt::CaseInsensitive);
}

bool isMailboxFile(const QString &path)
{
    const QStringView name = nameOf(path);
    // Only a regular file is read: opening a pipe or a device could wait for ever.
    if (isIndexFile(name) || !QFileInfo(path).isFile())
        return false;
    static const MaskList mailboxNames(InputMasks::mailboxMaskList());
    // The name is tried first, so a file named like a mailbox is not opened.
    return mailboxNames.matches(name) || beginsWithSeparator(path);
}

bool isMaildir(const QString &folder)
{
    // An empty path would make QDir look for cur and new in the working directory.
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("cur"))).isDir() &&
           QFileInfo(dir.filePath(QStringLiteral("new"))).isDir();
}

QString exportedMailboxFile(const QString &folder)
{
    // cleanPath() drops a trailing separator; without it, fileName() of "Orders.mbox/" would be
    // empty.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    if (!name.endsWith(QLatin1String(".mbox"), Qt::CaseInsensitive))
        return {};
    const QString file = PathText::withTrailingSeparator(folder) + QStringLiteral("mbox");
    return QFileInfo(file).isFile() ? file : QString();
}

EntryKind kindOf(const QString &path)
{
    if (isImapUrl(path))
        return EntryKind::ImapFolder;
    static const MaskList messageNames(InputMasks::argumentMaskList());
    // Comes before the folder test, so even a Maildir called "old.txt" is a MessageFile.
    if (messageNames.matches(nameOf(path)))
        return EntryKind::MessageFile;
    if (QFileInfo(path).isDir())
        return isMaildir(path) ? EntryKind::Maildir : EntryKind::MessageFile;
    return isMailboxFile(path) ? EntryKind::Mbox : EntryKind::MessageFile;
}

} // namespace EntryRecognition
