#pragma once

#include <QByteArray>
#include <QString>

// Folder names as IMAP writes them: printable ASCII as it is ("&" as "&-"), every other run of
// characters as modified UTF-7 ("&" + base64 of its UTF-16 with "," for "/" + "-"), so that
// "Заказы" is "&BBcEMAQ6BDAENwRL-".
namespace FolderName {

QByteArray encode(const QString &name);
// A name the server wrote; a damaged run of modified UTF-7 is kept as written.
QString decode(const QByteArray &name);

} // namespace FolderName
