/*
 * Edits single lines or values in place, depending on the reseller and on marker texts found in
 * them. The public methods choose the edits for one stage of the rule scan, and the private
 * helpers each test for a marker before they touch the text. The helpers' results are combined
 * into the returned flag, and a reseller without an edit at that stage gets false and an untouched
 * line.
 */
#include "ResellerRewrites.h"

#include "text/BlankCollapse.h"
#include "text/TextSearch.h"

namespace {
// Both markers start with two blanks, so a line with a single blank before the sign is not
// collapsed.
constexpr QStringView SpacedEquals = u"  =";
constexpr QStringView SpacedColon = u"  :";
} // namespace

bool ResellerRewrites::rewriteRuleLine(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Shareit)
        return collapseBlanksIfContains(line, SpacedEquals);
    if (reseller == Reseller::SoftKey)
        return collapseBlanksIfContains(line, SpacedColon);
    return false;
}

bool ResellerRewrites::rewriteLineBeforeRepair(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Shareit)
        return collapseBlanksIfContains(line, SpacedEquals);
    if (reseller != Reseller::SoftKey)
        return false;
    bool changed = collapseBlanksIfContains(line, SpacedColon);
    // The results are joined with |= because || would skip the remaining edits once one had
    // succeeded. If this step empties the line, the date cut after it finds nothing.
    changed |= blankIfContains(line, u"http:");
    changed |= cutOrderDate(line);
    return changed;
}

bool ResellerRewrites::rewriteLineAfterRepair(Reseller reseller, QString &line) const
{
    if (reseller == Reseller::Avangate)
        return replaceAll(line, u"Avangate reference:", u"2Checkout reference:");
    if (reseller != Reseller::Shareit)
        return false;
    bool changed = replaceAll(line, u"ShareIt Ref.No.", u"ShareIt Ref #");
    // Each replacement is tried whatever the one before it did, since a line may hold more than
    // one of these wordings.
    changed |= replaceAll(line, u"Total amount", u"Total");
    changed |= replaceAll(line, u"Net discount", u"Net Discount");
    return changed;
}

bool ResellerRewrites::blankContextValue(Reseller reseller, QString &value) const
{
    if (reseller != Reseller::SoftKey)
        return false;
    bool changed = blankIfContains(value, u"http:");
    // A value already emptied above cannot match here, and |= keeps the earlier true.
    changed |= blankIfContains(value, u"КЛЮЧ БУДЕТ ДОСТАВЛЕН ВАМ В БЛИЖАЙШЕЕ ВРЕМЯ");
    return changed;
}

bool ResellerRewrites::prepareRawLine(Reseller reseller, QString &line) const
{
    if (reseller != Reseller::Shareit)
        return false;
    return collapseBlanksIfContains(line, SpacedEquals);
}

bool ResellerRewrites::collapseBlanksIfContains(QString &line, QStringView marker)
{
    return TextSearch::contains(line, marker) && BlankCollapse::apply(line);
}

bool ResellerRewrites::cutOrderDate(QString &line)
{
    if (!TextSearch::contains(line, u"Ваш заказ"))
        return false;
    // The match begins with the blank, so that goes too: in "Ваш заказ 517 от 3 мая" it is found
    // at 13, and "Ваш заказ 517" remains.
    const qsizetype at = TextSearch::find(line, u" от ");
    if (at < 0)
        return false;
    line.truncate(at);
    return true;
}

bool ResellerRewrites::blankIfContains(QString &line, QStringView marker)
{
    if (!TextSearch::contains(line, marker))
        return false;
    line.clear();
    return true;
}

bool ResellerRewrites::replaceAll(QString &line, QStringView before, QStringView after)
{
    if (!TextSearch::contains(line, before))
        return false;
    // Data and size are passed for both texts, so neither view has to be null-terminated.
    line.replace(before.data(), before.size(), after.data(), after.size());
    return true;
}
