/*
 * Holds the text rewrites that depend on the reseller, for rule lines, message lines before and
 * after the repair, context values and raw lines. Each one edits the text in place and returns
 * whether it changed something; a reseller without a rewrite at that point gets false and an
 * untouched text.
 */
#include "ResellerRewrites.h"

#include "BlankCollapse.h"

namespace {
// The markers need two blanks before the sign, so a line with a single blank there is not
// collapsed.
constexpr QLatin1String SpacedEquals("  =");
constexpr QLatin1String SpacedColon("  :");
} // namespace

bool ResellerRewrites::rewriteRuleLine(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Shareit)
        return collapseBlanksIfContains(line, SpacedEquals);
    if (reseller == Reseller::SoftKey)
        return collapseBlanksIfContains(line, SpacedColon);
    return false;
}

// Shareit and SoftKey lines get the same blank collapse as their rule lines, so that both sides
// are spaced alike when compared.
bool ResellerRewrites::rewriteLineBeforeRepair(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Shareit)
        return collapseBlanksIfContains(line, SpacedEquals);
    if (reseller != Reseller::SoftKey)
        return false;
    bool changed = collapseBlanksIfContains(line, SpacedColon);
    // The |= form runs every step even after an earlier one changed the line; || would stop at the
    // first change. A line blanked here simply passes through the order date step.
    changed |= blankIfContains(line, QStringLiteral("http:"));
    changed |= cutOrderDate(line);
    return changed;
}

bool ResellerRewrites::rewriteLineAfterRepair(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Avangate)
        return replaceAll(line, QLatin1String("Avangate reference:"),
                          QLatin1String("2Checkout reference:"));
    if (reseller != Reseller::Shareit)
        return false;
    bool changed =
        replaceAll(line, QLatin1String("ShareIt Ref.No."), QLatin1String("ShareIt Ref #"));
    // The search is case-sensitive and works inside the line: "Total amount = 10" becomes "Total =
    // 10".
    changed |= replaceAll(line, QLatin1String("Total amount"), QLatin1String("Total"));
    changed |= replaceAll(line, QLatin1String("Net discount"), QLatin1String("Net Discount"));
    return changed;
}

// The whole value is emptied, not just the part that matched.
bool ResellerRewrites::blankContextValue(Reseller reseller, QString &value) const
{
    if (reseller != Reseller::SoftKey)
        return false;
    bool changed = blankIfContains(value, QStringLiteral("http:"));
    changed |= blankIfContains(value, QStringLiteral("КЛЮЧ БУДЕТ ДОСТАВЛЕН ВАМ В БЛИЖАЙШЕЕ ВРЕМЯ"));
    return changed;
}

bool ResellerRewrites::prepareRawLine(Reseller reseller, QString &line) const
{
    if (reseller != Reseller::Shareit)
        return false;
    return collapseBlanksIfContains(line, SpacedEquals);
}

bool ResellerRewrites::collapseBlanksIfContains(QString &line, QLatin1String marker)
{
    return line.contains(marker) && BlankCollapse::apply(line);
}

// Cuts from the first " от " to the end, only in lines with the order words: "Ваш заказ 123 от
// ..." is cut at index 13 and leaves "Ваш заказ 123". Without " от " the line stays whole.
bool ResellerRewrites::cutOrderDate(QString &line)
{
    if (!line.contains(QStringLiteral("Ваш заказ")))
        return false;
    const qsizetype at = line.indexOf(QStringLiteral(" от "));
    if (at < 0)
        return false;
    line.truncate(at);
    return true;
}

bool ResellerRewrites::blankIfContains(QString &line, const QString &marker)
{
    if (!line.contains(marker))
        return false;
    line.clear();
    return true;
}

bool ResellerRewrites::replaceAll(QString &line, QLatin1String before, QLatin1String after)
{
    if (!line.contains(before))
        return false;
    line.replace(before, after);
    return true;
}
