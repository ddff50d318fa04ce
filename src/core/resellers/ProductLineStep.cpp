#include "ProductLineStep.h"

#include "AllSoftLabels.h"

// The line is handled as the text before its first comma and the rest from the comma on. A
// blank followed by the version word holds no comma, so it never stands across the comma, and
// removing it from both parts is removing it from the whole line. The rest, which may be long,
// is copied only when the word occurs in it.
void ProductLineStep::apply(LineCursor &lines)
{
    TextSlice &line = lines.current();
    if (!line.contains(AllSoftLabels::programme()))
        return;
    TextSlice licence;
    TextSlice quantity;
    const qsizetype comma = line.indexOf(QStringLiteral(","));
    if (comma >= 0) {
        QString head = line.left(comma).toString();
        TextSlice rest = line.mid(comma);
        removeVersion(head, rest);
        const qsizetype dash = rest.indexOf(QStringLiteral("- "));
        if (dash >= 0 && !head.contains(QLatin1String("- "))) {
            licence = rest.mid(1, dash - 1);
            quantity = rest.mid(dash + 2)
                           .replaced(QStringLiteral(" шт."), QString())
                           .replaced(QStringLiteral(" шт"), QString());
        }
        line = TextSlice(head);
    }
    lines.insertAfter(TextSlice::prefixed(QStringLiteral("Количество: "), quantity));
    lines.insertAfter(TextSlice::prefixed(QStringLiteral("Лицензия:"), licence));
}

void ProductLineStep::removeVersion(QString &head, TextSlice &rest)
{
    const QString version = head.sliced(head.lastIndexOf(u' ') + 1);
    if (version.isEmpty())
        return;
    const QString blankAndVersion = QLatin1Char(' ') + version;
    head.remove(blankAndVersion);
    if (rest.containsOnce(blankAndVersion))
        rest = TextSlice(rest.toString().remove(blankAndVersion));
}
