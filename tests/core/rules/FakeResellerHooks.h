#pragma once

#include "rules/ResellerHooks.h"

#include <QStringList>

// Reseller hooks for tests of the rule scan. They act for Reseller::Shareit only, with small
// rewrites in the style of the real ones, and record every call as "<hook>|<text as received>"
// (for every reseller). Not for use on several threads.
//
// - rule:    a line holding "  =" has its blank runs collapsed
// - before:  the same for a message line
// - after:   "Total amount" becomes "Total"
// - context: a value holding "http:" becomes empty
// - raw:     a raw line holding "  =" has its blank runs collapsed
class FakeResellerHooks : public ResellerHooks {
public:
    bool rewriteRuleLine(Reseller reseller, QString &line) const override;
    bool rewriteLineBeforeRepair(Reseller reseller, QString &line) const override;
    bool rewriteLineAfterRepair(Reseller reseller, QString &line) const override;
    bool blankContextValue(Reseller reseller, QString &value) const override;
    bool prepareRawLine(Reseller reseller, QString &line) const override;

    const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    void record(const char *hook, const QString &text) const;
    bool collapseBlanksAtEquals(Reseller reseller, QString &text) const;

    mutable QStringList m_calls;
};
