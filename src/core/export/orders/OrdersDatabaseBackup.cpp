#include "OrdersDatabaseBackup.h"

#include "common/BackupCopy.h"
#include "SqliteRetry.h"

#include <QSqlQuery>

namespace OrdersDatabaseBackup {

namespace {

bool run(QSqlDatabase &database, const QString &statement, const SqliteBusyPolicy &policy)
{
    QSqlQuery query(database);
    return query.prepare(statement) &&
           SqliteRetry::exec(query, policy).type() == QSqlError::NoError;
}

} // namespace

bool take(QSqlDatabase &database, const QString &source, const QString &backup,
          const SqliteBusyPolicy &policy)
{
    // Reading inside a transaction keeps SQLite's shared lock until the transaction ends; no
    // writer can commit (and so change the file) while it is held.
    const bool began = run(database, QStringLiteral("BEGIN"), policy);
    if (began)
        run(database, QStringLiteral("SELECT count(*) FROM sqlite_master"), policy);
    const bool copied = BackupCopy::make(source, backup);
    if (began)
        run(database, QStringLiteral("ROLLBACK"), policy);
    return copied;
}

} // namespace OrdersDatabaseBackup
