/*
 * Keeps an output path as separate parts so that a backup stamp can be put between name and
 * extension. The static factories fill the parts; filePath() and backupPath() join them again
 * through withExtension(). A flag, not the extension's text, decides whether a dot is written.
 */
#include "OutputTarget.h"

#include <algorithm>
#include <QChar>

#ifdef Q_OS_WIN
namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
} // namespace
#endif

OutputTarget OutputTarget::fromSettings(const QString &folderText, const QString &fileName,
                                        const QString &extension)
{
    OutputTarget target;
    target.m_folder = completeFolder(folderText);
    target.m_name = fileName;
    target.m_extension = extension;
    target.m_hasExtension = true;
    return target;
}

// The whole URI serves as the name, with no folder or extension, so filePath() returns it
// unchanged.
OutputTarget OutputTarget::forConnection(const QString &uri)
{
    OutputTarget target;
    target.m_name = uri;
    target.m_isConnection = true;
    return target;
}

OutputTarget OutputTarget::fromFile(const QString &filePath)
{
    qsizetype nameStart = filePath.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    // On Windows a colon also ends the folder part: "C:Orders.mdb" splits into "C:" and
    // "Orders.mdb".
    nameStart = std::max({nameStart, filePath.lastIndexOf(QLatin1Char('\\')) + 1,
                          filePath.lastIndexOf(QLatin1Char(':')) + 1});
#endif
    OutputTarget target;
    target.m_folder = filePath.left(nameStart);
    const QString name = filePath.mid(nameStart);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the first character, so ".profile" is all name. "/out/a.b.csv" gives
    // the folder "/out/", the name "a.b" and the extension "csv". "Orders." has an extension that
    // is empty, and the flag keeps its dot when the path is joined again.
    target.m_hasExtension = dot > 0;
    target.m_name = target.m_hasExtension ? name.left(dot) : name;
    target.m_extension = target.m_hasExtension ? name.mid(dot + 1) : QString();
    return target;
}

QString OutputTarget::completeFolder(const QString &folderText)
{
    // Also guards back() below, which needs a text that is not empty.
    if (folderText.isEmpty())
        return folderText;
    const QChar last = folderText.back();
#ifdef Q_OS_WIN
    if (last == QLatin1Char(':') || last == QLatin1Char('\\') || last == QLatin1Char('/'))
        return folderText;
    // Only A to Z in either case name a drive; any other single character is taken as a folder
    // name.
    if (folderText.size() == 1 && isAsciiLetter(last))
        return folderText + QStringLiteral(":\\");
    return folderText + QLatin1Char('\\');
#else
    if (last == QLatin1Char('/'))
        return folderText;
    return folderText + QLatin1Char('/');
#endif
}

QString OutputTarget::timeStamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd-MM-yy HH-mm-ss"));
}

QString OutputTarget::withExtension(const QString &stem) const
{
    return m_hasExtension ? stem + QLatin1Char('.') + m_extension : stem;
}

QString OutputTarget::filePath() const
{
    return withExtension(m_folder + m_name);
}

QString OutputTarget::backupPath(const QDateTime &moment) const
{
    if (m_isConnection)
        return {};
    return withExtension(m_folder + m_name + QStringLiteral("_backup_") + timeStamp(moment));
}
