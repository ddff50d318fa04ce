#pragma once

#include <QDateTime>
#include <QString>

namespace OrdersBackupPath {

// The backup of an output file taken at `moment`: the same folder and name with "_backup_" and
// the time stamp "dd-mm-yy hh-mm-ss" before the extension, e.g. ".../Orders.mdb" at 5 March 2024
// 14:07:09 gives ".../Orders_backup_05-03-24 14-07-09.mdb". A name without extension gets the
// stamp at its end.
QString of(const QString &outputPath, const QDateTime &moment);

} // namespace OrdersBackupPath
