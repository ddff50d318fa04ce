/*
 * Small text helpers that return new strings and leave their arguments alone. splitBlanks() holds
 * the one rule for blanks, on which trimming and the fallback choice rest.
 */
#include "LangText.h"

namespace {
const QString kEscapedBreak = QStringLiteral("{\\n}");
const QString kBreak = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

BlankSplit splitBlanks(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    // Stopping at begin keeps the parts from overlapping when the text is all blanks.
    qsizetype end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {text.left(begin), text.mid(begin, end - begin), text.mid(end)};
}

QString trimBlanks(const QString &text)
{
    return splitBlanks(text).core;
}

QString escapeLineBreaks(const QString &text)
{
    QString result = text;
    return result.replace(kBreak, kEscapedBreak);
}

QString unescapeLineBreaks(const QString &text)
{
    QString result = text;
    return result.replace(kEscapedBreak, kBreak);
}

QString nonBlankOr(const QString &value, const QString &fallback)
{
    // Only the test trims; a value that passes keeps its own blanks.
    return trimBlanks(value).isEmpty() ? fallback : value;
}
