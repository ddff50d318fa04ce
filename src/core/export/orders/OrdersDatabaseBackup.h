#pragma once

#include "SqliteBusyPolicy.h"

#include <QSqlDatabase>
#include <QString>

namespace OrdersDatabaseBackup {

// Copies the orders database open as `database` (the file `source`) to a new file reserved from
// the name `backup` (BackupCopy::reserve(): never over a file, never through a link; a taken
// name gets a number). The copy is SQLite's own (VACUUM INTO): it reads the database as a
// reader does, so it holds only committed data, whatever another program's write transaction
// has not committed yet, and it waits for a writer in the middle of its commit. A failed copy
// leaves no file behind. Returns the path of the copy, or the empty text; callers may ignore it.
QString take(QSqlDatabase &database, const QString &source, const QString &backup,
             const SqliteBusyPolicy &policy);

} // namespace OrdersDatabaseBackup
