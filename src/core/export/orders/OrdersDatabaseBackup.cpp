/*
 * Reserves an empty file under a free name, then has SQLite fill it through the caller's open
 * connection. A failure of either step yields only the empty text, without a cause.
 */
#include "OrdersDatabaseBackup.h"

#include "common/BackupCopy.h"
#include "SqliteRetry.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace OrdersDatabaseBackup {

namespace {

bool vacuumInto(QSqlDatabase &database, const QString &path, const SqliteBusyPolicy &policy)
{
    QSqlQuery query(database);
    // SQLite refuses VACUUM inside a transaction, so the connection must have none open here.
    if (!query.prepare(QStringLiteral("VACUUM INTO ?")))
        return false;
    query.addBindValue(QFileInfo(path).absoluteFilePath());
    return SqliteRetry::exec(query, policy).type() == QSqlError::NoError;
}

} // namespace

QString take(QSqlDatabase &database, const QString &source, const QString &backup,
             const SqliteBusyPolicy &policy)
{
    QFile reserved;
    const QString path = BackupCopy::reserve(backup, reserved, QFile::permissions(source));
    if (path.isEmpty())
        return {};
    // SQLite writes into the empty file this program has just made as its own.
    reserved.close();
    // VACUUM INTO accepts an existing file only while it is empty, as the reserved one is.
    if (!vacuumInto(database, path, policy)) {
        QFile::remove(path);
        return {};
    }
    return path;
}

} // namespace OrdersDatabaseBackup
