/*
 * Tests whether an existing file can serve as the SQLite database, and makes a new one from a
 * template. A new database is filled under a temporary name and renamed once complete, so a
 * half-written copy never stands under the final name.
 */
#include "OrdersDatabaseFile.h"

#include "common/DeviceCopy.h"
#include "common/OutputFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace OrdersDatabaseFile {

namespace {
// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[] = "SQLite format 3";
} // namespace

QString problem(const QString &path)
{
    if (QString cause = OutputFileCheck::notRegularFile(path); !cause.isEmpty())
        return cause;
    if (OutputFileCheck::isReadOnly(path))
        return QStringLiteral("the file is read-only");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The array's size counts its closing NUL: 15 characters and the NUL make 16 bytes. A shorter
    // file gives fewer bytes and fails the comparison below.
    const QByteArray start = file.read(sizeof kSqliteHeader);
    if (start.isEmpty())
        return QStringLiteral("the file is empty, not a database");
    if (start != QByteArray(kSqliteHeader, sizeof kSqliteHeader))
        return QStringLiteral("the file is not a database (it is no SQLite database file)");
    return {};
}

QString createFromTemplate(const QString &templatePath, const QString &path)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read the template database \"%1\": %2")
            .arg(QDir::toNativeSeparators(templatePath), source.errorString());
    }
    // Lies beside the target, so the rename stays within one folder; an early return deletes it.
    QTemporaryFile copy(path + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return copy.errorString();
    if (QString cause = DeviceCopy::copyAll(source, copy); !cause.isEmpty())
        return cause;
    if (!copy.flush())
        return copy.errorString();
    // QTemporaryFile creates its file for the owner alone; group and others get read access before
    // the rename.
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // QTemporaryFile's rename does not replace an existing file, so a database made meanwhile
    // survives.
    if (copy.rename(path)) {
        copy.setAutoRemove(false); // it now is the database
        return {};
    }
    if (QFileInfo::exists(path))
        return {}; // made by another program between our test and now: use that one
    return copy.errorString();
}

} // namespace OrdersDatabaseFile
