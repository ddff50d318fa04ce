/*
 * Splits a product line of the form "name version, licence- quantity" into three lines: the name
 * stays in place, and licence and quantity follow as labelled lines of their own. Lines without
 * the programme label are left alone.
 */
#include "ProductLineStep.h"

#include "AllSoftLabels.h"

namespace {
TextSlice prefixed(const QString &prefix, const TextSlice &text)
{
    QString line = prefix;
    line += text.view();
    return TextSlice(std::move(line));
}
} // namespace

void ProductLineStep::apply(LineCursor &lines)
{
    TextSlice &line = lines.current();
    if (!line.contains(AllSoftLabels::programme()))
        return;
    // "Foo 2.0, 1 year- 3 шт." becomes "Foo, 1 year- 3 шт." here. The comma and dash are looked up
    // afterwards because the removal shifts them.
    line = withoutVersion(line);
    const qsizetype comma = line.indexOf(QStringLiteral(","));
    const qsizetype dash = line.indexOf(QStringLiteral("- "));
    TextSlice licence;
    TextSlice quantity;
    if (comma >= 0) {
        if (dash > comma) {
            // In the example this is " 1 year": the blank after the comma is kept, which is why
            // the licence label below ends without one.
            licence = line.mid(comma + 1, dash - comma - 1);
            // " шт." goes before " шт"; the other way round the full stop would stay behind the
            // number.
            quantity = line.mid(dash + 2)
                           .replaced(QStringLiteral(" шт."), QString())
                           .replaced(QStringLiteral(" шт"), QString());
        }
        line = line.left(comma);
    }
    // Both lines are inserted even when nothing was found, then holding the label alone.
    lines.insertAfter(prefixed(QStringLiteral("Количество: "), quantity));
    lines.insertAfter(prefixed(QStringLiteral("Лицензия:"), licence));
}

TextSlice ProductLineStep::withoutVersion(const TextSlice &line)
{
    const qsizetype comma = line.indexOf(QStringLiteral(","));
    if (comma < 0)
        return line;
    const QStringView beforeComma = line.view().first(comma);
    // The last word before the comma counts as the version; without a blank, that is the whole
    // text before the comma.
    const QStringView version = beforeComma.sliced(beforeComma.lastIndexOf(u' ') + 1);
    if (version.isEmpty())
        return line;
    // Searched in this line only: the word is not worth remembering for the whole shared text.
    const QString blankAndVersion = QLatin1Char(' ') + version.toString();
    if (!line.view().contains(blankAndVersion))
        return line;
    return TextSlice(line.toString().remove(blankAndVersion));
}
