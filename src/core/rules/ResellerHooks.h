#pragma once

#include "Reseller.h"

#include <QString>

// The reseller-specific rewrites that run inside the rule scan, at fixed points. Each changes
// one text in place and returns true when it changed it. What a rewrite does depends on the
// reseller and the text alone, so the scan need not hand a text that came back unchanged to the
// same rewrites again. This base does nothing; the reseller steps override it.
class ResellerHooks {
public:
    virtual ~ResellerHooks() = default;

    // A line of the rule list, before its markers are searched. The change stays in the rule
    // list for the rest of the run.
    virtual bool rewriteRuleLine(Reseller, QString &) const { return false; }

    // Line preparation of a message line: the rewrites before the soft-space repair ...
    virtual bool rewriteLineBeforeRepair(Reseller, QString &) const { return false; }
    // ... and those after it.
    virtual bool rewriteLineAfterRepair(Reseller, QString &) const { return false; }

    // The value taken from the line after a context line.
    virtual bool blankContextValue(Reseller, QString &) const { return false; }

    // A raw line tested by the lookup that replaces values holding "?".
    virtual bool prepareRawLine(Reseller, QString &) const { return false; }
};
