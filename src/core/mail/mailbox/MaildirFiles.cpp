/*
 * Lists the messages of a Maildir's cur and new folders, sorts them by delivery, and finds a
 * message again after its file was renamed. inDeliveryOrder() collects both folders through list()
 * and sorts them with orderOf(), which deliveryOrder() shares for plain names. A File keeps its
 * name and which folder it was in, from which pathOf() rebuilds the path. That path goes stale
 * when a mail program moves the file; renamed() then searches the disk again by the part of the
 * name that stays the same.
 */
#include "MaildirFiles.h"

#include "input/NaturalOrder.h"
#include "input/PathText.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace MaildirFiles {

namespace {

const QString kCur = QStringLiteral("cur");
const QString kNew = QStringLiteral("new");

// Seconds since 1970 that begin `name`; after every time stamp when it begins with none.
qint64 deliveryTime(const QString &name)
{
    qint64 seconds = 0;
    qsizetype digits = 0;
    // More digits than any time stamp has would overflow: such a name sorts as one without.
    for (; digits < name.size() && digits < 18; ++digits) {
        const char16_t c = name.at(digits).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Stops at the first character that is no digit: "1700000000.M20P7.host:2,S" gives
        // 1700000000.
        seconds = seconds * 10 + (c - u'0');
    }
    return digits == 0 ? std::numeric_limits<qint64>::max() : seconds;
}

// The name up to its flags: Maildir writes them after ":" (after "!" where ":" is not allowed in
// a file name).
QStringView uniquePart(QStringView name)
{
    const qsizetype flags = name.indexOf(QLatin1Char(':'));
    const qsizetype other = name.indexOf(QLatin1Char('!'));
    // A negative index means the mark is absent, so the minimum is taken only when both are
    // present. "1700000000.M20P7.host:2,S" is cut to "1700000000.M20P7.host"; a name with neither
    // mark stays whole.
    const qsizetype cut = flags < 0 ? other : (other < 0 ? flags : std::min(flags, other));
    return cut < 0 ? name : name.first(cut);
}

// The result ends with a separator, so that pathOf() can append a file name directly.
QString subFolder(const QString &folder, const QString &sub)
{
    return PathText::withTrailingSeparator(folder) + sub + QDir::separator();
}

void list(const QString &folder, const QString &sub, Listing &listing)
{
    const QString path = subFolder(folder, sub);
    const QFileInfo info(path);
    // A missing cur or new adds no files and is not reported as unreadable.
    if (!info.isDir())
        return;
    // A folder needs read permission to be listed and execute permission for its files to be
    // reached. It is tested here because the iterator would merely find nothing, and the folder
    // would look empty.
    if (!info.isReadable() || !info.isExecutable()) {
        listing.unreadable << sub + QStringLiteral(": ") + qt_error_string(EACCES);
        return;
    }
    // Hidden and System keep the iterator from silently leaving out entries of those kinds; names
    // that begin with "." are dropped by the test below.
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (!name.startsWith(QLatin1Char('.')))
            listing.files.push_back({name, sub == kNew});
    }
}

// Positions of `count` names in delivery order.
std::vector<int> orderOf(int count, const std::function<QString(int)> &nameOf)
{
    // Natural order comes first and the stable sort by time second, so names with equal times, and
    // those without a time stamp, keep their natural order. `times` is indexed by input position,
    // which is what `order` holds.
    std::vector<int> order = NaturalOrder().sortedPositions(count, nameOf);
    std::vector<qint64> times(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        times[size_t(i)] = deliveryTime(nameOf(i));
    std::stable_sort(order.begin(), order.end(),
                     [&times](int a, int b) { return times[size_t(a)] < times[size_t(b)]; });
    return order;
}

} // namespace

QStringList deliveryOrder(const QStringList &names)
{
    QStringList sorted;
    for (const int i : orderOf(int(names.size()), [&names](int i) { return names.at(i); }))
        sorted << names.at(i);
    return sorted;
}

Listing inDeliveryOrder(const QString &folder)
{
    Listing listing;
    list(folder, kCur, listing);
    list(folder, kNew, listing);
    const std::vector<File> &files = listing.files;
    std::vector<File> sorted;
    sorted.reserve(files.size());
    // orderOf() has finished before the loop body first runs, so it reads no name that has already
    // been moved out of the listing.
    for (const int i :
         orderOf(int(files.size()), [&files](int i) { return files[size_t(i)].name; }))
        sorted.push_back(std::move(listing.files[size_t(i)]));
    listing.files = std::move(sorted);
    return listing;
}

QString pathOf(const QString &folder, const File &file)
{
    return subFolder(folder, file.inNew ? kNew : kCur) + file.name;
}

QString renamed(const QString &folder, const QString &name)
{
    const QStringView unique = uniquePart(name);
    // The folder is not taken from the old listing, as the message may have gone from new to cur
    // since; the first match is returned.
    for (const QString &sub : {kCur, kNew}) {
        QDirIterator files(subFolder(folder, sub), QDir::Files | QDir::Hidden | QDir::System);
        while (files.hasNext()) {
            files.next();
            // uniquePart() returns a view into the temporary file name, which lives just until
            // this condition is evaluated: do not store the view.
            if (uniquePart(files.fileName()) == unique)
                return files.filePath();
        }
    }
    return {};
}

} // namespace MaildirFiles
