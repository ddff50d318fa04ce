/*
 * Builds the program's title and the folder paths it uses from Qt's standard locations and from
 * values fixed at build time. Folders returned with a trailing separator can have a file name
 * appended directly.
 */
#include "AppInfo.h"

#include "common/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppInfo {

namespace {
QString withSeparator(QString folder)
{
    // An empty folder stays empty; adding a separator would turn it into "/", the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString versionText()
{
    return QStringLiteral(QUORVIX_VERSION_TEXT);
}

QString titleText()
{
    return QStringLiteral("Quorvix ") + versionText();
}

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quorvix");
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Quorvix/");
}

QString defaultTemplateListFile()
{
    return documentsFolder() + QStringLiteral("default_templates.txt");
}

QString programFolder()
{
    if (!QCoreApplication::instance())
        return {};
    return withSeparator(QCoreApplication::applicationDirPath());
}

QString homeFolder()
{
    return withSeparator(QDir::homePath());
}

QStringList dataFolders()
{
    return dataFolders(programFolder());
}

QStringList dataFolders(const QString &programFolder)
{
    QStringList folders;
    if (!programFolder.isEmpty()) {
        // cleanPath() resolves ".." parts but also drops a trailing separator, so it is added
        // again afterwards.
        folders << programFolder
                << withSeparator(QDir::cleanPath(programFolder +
                                                 QStringLiteral(QUORVIX_DATA_FROM_PROGRAM_DIR)));
    }
    folders << withSeparator(QStringLiteral(QUORVIX_DATA_INSTALL_DIR));
    // Keeps the first of equal entries, so the search order is preserved. Equal paths are
    // recognised only because all have the same ending.
    folders.removeDuplicates();
    return folders;
}

bool ensureFolder(const QString &folder)
{
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

} // namespace AppInfo
