#pragma once

#include <QString>
#include <QStringList>

// The template database from which a new orders database is copied.
namespace OrdersTemplate {

inline QString fileName()
{
    return QStringLiteral("MyOrders0.mdb0");
}

// The first existing file named fileName() in `currentFolder`, then in each of `dataFolders`,
// as an absolute path; empty when there is none.
QString find(const QString &currentFolder, const QStringList &dataFolders);

// The same for the process's current folder and AppInfo::dataFolders() (beside the program,
// then the installed data folder).
QString find();

} // namespace OrdersTemplate
