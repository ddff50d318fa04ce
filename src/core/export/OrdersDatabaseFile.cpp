/*
 * Copies database files so that the target name appears only with complete content. Both functions
 * fill a temporary file through copyContent() and give it the final name as the last step.
 * createFromTemplate() leaves a file that is already there alone, while copyReplacing() replaces
 * it.
 */
#include "OrdersDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace OrdersDatabaseFile {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

bool copyContent(QIODevice &from, QIODevice &to)
{
    for (;;) {
        const QByteArray chunk = from.read(kChunkBytes);
        if (chunk.isEmpty())
            return from.atEnd(); // the end, or a read error
        if (to.write(chunk) != chunk.size())
            return false;
    }
}

} // namespace

QString createFromTemplate(const QString &templatePath, const QString &path)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read the template database \"%1\": %2")
            .arg(QDir::toNativeSeparators(templatePath), source.errorString());
    }
    // The temporary file lies in the target's own folder, so the rename stays on one file system.
    QTemporaryFile copy(path + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return copy.errorString();
    if (!copyContent(source, copy) || !copy.flush())
        return copy.errorString();
    // QTemporaryFile creates its file for the owner alone; the finished database is to be readable
    // by others too.
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The rename does not overwrite an existing file, which is what lets the check below detect a
    // database made meanwhile.
    if (copy.rename(path)) {
        copy.setAutoRemove(false); // it now is the database
        return {};
    }
    if (QFileInfo::exists(path))
        return {}; // made by another program between our test and now: use that one
    return copy.errorString();
}

bool copyReplacing(const QString &source, const QString &target)
{
    QFile from(source);
    QSaveFile to(target);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly))
        return false;
    if (!copyContent(from, to)) {
        // Dropping the partial copy leaves an earlier target file as it was.
        to.cancelWriting();
        return false;
    }
    return to.commit();
}

} // namespace OrdersDatabaseFile
