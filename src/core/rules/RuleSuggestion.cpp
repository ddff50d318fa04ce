#include "RuleSuggestion.h"

#include "RuleLine.h"
#include "RuleList.h"

#include <algorithm>

namespace RuleSuggestion {

namespace {
// The words of a name: enough to tell the field, short enough to read as a column title.
constexpr qsizetype kNameWords = 3;

// The blanks after the mark and the word that follows them.
QString rightTextAfter(QStringView rest)
{
    qsizetype end = 0;
    while (end < rest.size() && rest[end].isSpace())
        ++end;
    while (end < rest.size() && !rest[end].isSpace())
        ++end;
    return rest.first(end).toString();
}

QString rule(const QString &left, const QString &name, const QString &right)
{
    return left + QStringLiteral("{{") + name + QStringLiteral("}}") + right;
}
} // namespace

QString fieldNameOf(QStringView text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += word.isEmpty() ? c.toUpper() : c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    if (words.isEmpty())
        return QStringLiteral("Field");
    return words.sliced(std::max<qsizetype>(0, words.size() - kNameWords)).join(QString());
}

QStringList forSpan(const QStringList &lines, qsizetype line, qsizetype start, qsizetype length)
{
    if (line < 0 || line >= lines.size() || length <= 0)
        return {};
    const QString &text = lines.at(line);
    start = std::clamp<qsizetype>(start, 0, text.size());
    length = std::min(length, text.size() - start);
    if (length <= 0)
        return {};
    if (start == 0) {
        // The whole line, after the line before it.
        if (line == 0)
            return {};
        const QString &context = lines.at(line - 1);
        const QString contextRule = rule({}, fieldNameOf(context), {});
        // The rule list's own test of a context line.
        if (!RuleList({context, contextRule}).contextLine(1))
            return {};
        return {context, contextRule};
    }
    const QString left = text.first(start);
    if (RuleLine::hasMarker(left))
        return {};
    QString right = rightTextAfter(QStringView(text).sliced(start + length));
    if (RuleLine::hasMarker(right))
        right.clear();
    return {rule(left, fieldNameOf(left), right)};
}

} // namespace RuleSuggestion
