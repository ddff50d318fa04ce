#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sample templates that ship with the program: one per reseller the program knows and one
// for the order confirmations of a web shop, to start a new template from. They lie in the
// folder "templates" of the data folders (beside the program in the build tree, or in the
// installed data folder, as the language files do). Where two folders hold a file of the same
// name, the earlier folder wins.
namespace ShippedTemplates {

struct Template {
    QString name;  // the file name without ".txt": "avangate", "web-shop", ...
    QString title; // the template's first line, which says what it is for
    QString path;

    bool operator==(const Template &) const = default;
};

// The "*.txt" files of "templates" in each of `dataFolders` (each ending with a separator), in
// alphabetical order of their names (letter case ignored).
QList<Template> list(const QStringList &dataFolders);
// The same for the folders where the running program keeps its data (AppInfo::dataFolders()).
QList<Template> list();

} // namespace ShippedTemplates
