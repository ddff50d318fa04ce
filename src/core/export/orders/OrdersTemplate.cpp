/*
 * Searches the folders in the order given and stops at the first that holds the template as a
 * file; a folder of that name is passed over.
 */
#include "OrdersTemplate.h"

#include "common/AppInfo.h"

#include <QDir>
#include <QFileInfo>

namespace OrdersTemplate {

QString find(const QString &currentFolder, const QStringList &dataFolders)
{
    for (const QString &folder : QStringList{currentFolder} + dataFolders) {
        const QFileInfo candidate(QDir(folder), fileName());
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString find()
{
    return find(QDir::currentPath(), AppInfo::dataFolders());
}

} // namespace OrdersTemplate
