#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The message files of a Maildir: one file per message in its folders cur (messages a mail
// program has seen) and new (messages just delivered); tmp holds deliveries in progress and is
// never read. A file's name begins with the time of its delivery in seconds since 1970
// ("1700000000.M20P7.host:2,S"); a mail program renames the file when the message's flags change
// (the part after ":") and moves it from new to cur once seen.
namespace MaildirFiles {

struct File {
    QString name;
    bool inNew = false; // in new rather than cur

    bool operator==(const File &) const = default;
};

struct Listing {
    std::vector<File> files; // in delivery order
    QStringList unreadable;  // "cur: REASON" for a folder that could not be listed
};

// The message files of the Maildir at `folder`: every file of cur and new whose name does not
// begin with ".", in delivery order (deliveryOrder()).
Listing inDeliveryOrder(const QString &folder);

// `names` in delivery order: by the time stamp that begins each name, then in natural order of
// the names; names that begin with no time stamp come after all others, in natural order.
QStringList deliveryOrder(const QStringList &names);

// Where the message that was listed as `name` is now, after a mail program renamed or moved it:
// the file of cur or new whose name is the same up to its flags. Empty when there is none.
QString renamed(const QString &folder, const QString &name);

// The path of `file` in the Maildir at `folder`.
QString pathOf(const QString &folder, const File &file);

} // namespace MaildirFiles
