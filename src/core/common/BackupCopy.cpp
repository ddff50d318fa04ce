/*
 * Streams the source into an atomic save, so the copy needs no more memory than one block.
 */
#include "BackupCopy.h"

#include "AtomicFile.h"
#include "DeviceCopy.h"

#include <QFile>
#include <QFileInfo>

namespace BackupCopy {

bool make(const QString &file, const QString &backup)
{
    // A missing file or a folder gives false before the backup is touched.
    if (!QFileInfo(file).isFile())
        return false;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString error = AtomicFile::save(backup, [&source](QIODevice &target, QString *cause) {
        *cause = DeviceCopy::copyAll(source, target);
        return cause->isEmpty();
    });
    return error.isEmpty();
}

} // namespace BackupCopy
