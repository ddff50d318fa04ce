#pragma once

#include "SqliteBusyPolicy.h"

#include <QSqlDatabase>
#include <QString>

namespace OrdersDatabaseBackup {

// Copies the database file `source` (open as `database`) to `backup`, replacing a file of that
// name. The copy is taken while the connection holds a read lock, so that another program cannot
// commit into the file halfway through the copy. A file that is no database is copied all the
// same. Returns whether the copy was made; callers may ignore it.
bool take(QSqlDatabase &database, const QString &source, const QString &backup,
          const SqliteBusyPolicy &policy);

} // namespace OrdersDatabaseBackup
