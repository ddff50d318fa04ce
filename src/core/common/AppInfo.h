#pragma once

#include <QString>
#include <QStringList>

// Facts about the program and the per-user folders it works with.
namespace AppInfo {

// The program's file version with four numbers, e.g. "1.0.0.0".
QString versionText();

// "Quorvix " followed by the version text: the application and window title.
QString titleText();

// The per-user application-data folder ("~/.local/share/Quorvix" on Linux), without a
// trailing separator.
QString appDataFolder();

// The per-user documents folder of the program, with a trailing separator.
QString documentsFolder();

// The default template list file inside the documents folder.
QString defaultTemplateListFile();

// The folder of the running program, with a trailing separator; empty before the
// application object exists.
QString programFolder();

// The user's home folder with a trailing separator: the starting folder of file dialogs and the
// default output folder.
QString homeFolder();

// Folders in which shipped data (language files, reseller tables, the template database) is
// looked up, in order: beside the program (the build places it there), the data folder of the
// prefix the program is installed in (<prefix>/share/quorvix for <prefix>/bin, wherever the
// installation was moved), then the data folder of the prefix the build was configured for.
// Each ends with a separator; duplicates are removed.
QStringList dataFolders();
// The same for a program in `programFolder` (ending with a separator; empty: none known).
QStringList dataFolders(const QString &programFolder);

// Ensures that `folder` exists, creating missing parents. Returns false when it cannot.
bool ensureFolder(const QString &folder);

} // namespace AppInfo
