#pragma once

#include "rules/ResellerHooks.h"

// The reseller rewrites inside the rule scan. They bring the variant wordings of one reseller's
// notifications to one form, so that one template line serves every variant:
//
// Rule-list lines: Shareit lines with "  =" and SoftKey lines with "  :" have their blanks
// collapsed.
//
// Message lines, before the soft-space repair:
//  1. Shareit, the line contains "  =": blanks collapsed;
//  2. SoftKey, "  :": blanks collapsed;
//  3. SoftKey, "http:": the line becomes empty;
//  4. SoftKey, "Ваш заказ" and " от ": cut before the first " от " (the order date goes).
// and after it:
//  5. Avangate: "Avangate reference:" becomes "2Checkout reference:";
//  6. Shareit: "ShareIt Ref.No." becomes "ShareIt Ref #";
//  7. Shareit: "Total amount" becomes "Total";
//  8. Shareit: "Net discount" becomes "Net Discount".
//
// Context values (SoftKey): a value with "http:", or with the notice that the key follows
// later, becomes empty. Raw lines (Shareit): blanks collapsed in a line with "  =".
class ResellerRewrites : public ResellerHooks {
public:
    bool rewriteRuleLine(Reseller reseller, QString &line) const override;
    bool rewriteLineBeforeRepair(Reseller reseller, QString &line) const override;
    bool rewriteLineAfterRepair(Reseller reseller, QString &line) const override;
    bool blankContextValue(Reseller reseller, QString &value) const override;
    bool prepareRawLine(Reseller reseller, QString &line) const override;

private:
    static bool collapseBlanksIfContains(QString &line, QStringView marker);
    static bool cutOrderDate(QString &line);
    static bool blankIfContains(QString &line, QStringView marker);
    static bool replaceAll(QString &line, QStringView before, QStringView after);
};
