/*
 * Cuts paths purely as text, without asking the file system. isNameStart() decides what counts as
 * a separator on each platform, and the folder functions build on it, so a change there moves
 * every cut.
 */
#include "PathText.h"

#include <QDir>

namespace PathText {

bool isNameStart(QChar previous)
{
#ifdef Q_OS_WIN
    return previous == QLatin1Char('\\') || previous == QLatin1Char('/') ||
           previous == QLatin1Char(':');
#else
    return previous == QLatin1Char('/');
#endif
}

QString trimBlanksAndControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString trimBlanksAndControls(const QString &text)
{
    // Looking at the two ends is enough, as blanks inside the text stay anyway. The empty test
    // must come first because front() and back() need a character.
    if (text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20))
        return text;
    return trimBlanksAndControls(QStringView(text));
}

qsizetype nameStart(QStringView path)
{
    for (qsizetype i = path.size(); i > 0; --i) {
        if (isNameStart(path[i - 1]))
            return i;
    }
    return 0;
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || isNameStart(folder.back()))
        return folder;
    return folder + QDir::separator();
}

QString folderWithoutSeparator(QStringView path)
{
    const qsizetype start = nameStart(path);
    // Covers a path without a separator, which gives an empty text, and a file in the root, where
    // "/a.eml" gives "/".
    if (start <= 1)
        return path.first(start).toString();
#ifdef Q_OS_WIN
    // Keeps a drive whole: "C:a.eml" gives "C:" and "C:\a.eml" gives "C:\".
    if (path[start - 1] == QLatin1Char(':') || path[start - 2] == QLatin1Char(':'))
        return path.first(start).toString();
#endif
    return path.first(start - 1).toString();
}

} // namespace PathText
