/*
 * Builds a backup's path by inserting the time stamp into the output path.
 */
#include "OrdersBackupPath.h"

#include <algorithm>

namespace OrdersBackupPath {

QString of(const QString &outputPath, const QDateTime &moment)
{
    qsizetype nameStart = outputPath.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, outputPath.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    const qsizetype dot = outputPath.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name is no extension: "a.b/Orders" has its dot at 1 but its name at 4,
    // so the stamp goes at the end.
    const qsizetype stampAt = dot >= nameStart ? dot : outputPath.size();
    const QString stamp = QStringLiteral("_backup_") + moment.toString(u"dd-MM-yy HH-mm-ss");
    return outputPath.left(stampAt) + stamp + outputPath.mid(stampAt);
}

} // namespace OrdersBackupPath
