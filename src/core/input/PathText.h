#pragma once

#include <QString>
#include <QStringView>

// How paths are cut into folder and name. A folder always ends with a separator: "/" on Linux;
// on Windows "\" (a name is also cut after a drive's ":").
namespace PathText {

// True for a character after which a file name starts.
bool isNameStart(QChar previous);

// Removes blanks and control characters (every character up to U+0020) from both ends.
QString trimBlanksAndControls(QStringView text);
// The same; a text with nothing to remove is returned as it is, without a copy.
QString trimBlanksAndControls(const QString &text);

// Index just past the last separator of `path`, 0 when there is none.
qsizetype nameStart(QStringView path);

// The folder with a separator at its end; an empty text and a text that already ends with a
// separator are returned unchanged, so a root such as "/" or "C:\" gets no second one.
QString withTrailingSeparator(const QString &folder);

// The folder of a full path without its trailing separator (the root keeps its separator).
QString folderWithoutSeparator(QStringView path);

} // namespace PathText
