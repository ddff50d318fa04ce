/*
 * Gives the rule scan small, predictable rewrites. Each override logs its text first, so the log
 * holds what came in and not what went out, then edits the string in place and returns true if it
 * changed it.
 */
#include "FakeResellerHooks.h"

namespace {
const QLatin1String kTwoBlanks("  ");
} // namespace

void FakeResellerHooks::record(const char *hook, const QString &text) const
{
    m_calls.append(QString::fromLatin1(hook) + QLatin1Char('|') + text);
}

bool FakeResellerHooks::collapseBlanksAtEquals(Reseller reseller, QString &text) const
{
    if (reseller != Reseller::Shareit || !text.contains(QLatin1String("  =")))
        return false;
    // One pass replaces pairs, so four blanks become two and need a second pass. Runs anywhere in
    // the text shrink, not just the one before the equals sign.
    while (text.contains(kTwoBlanks))
        text.replace(kTwoBlanks, QLatin1String(" "));
    return true;
}

bool FakeResellerHooks::rewriteRuleLine(Reseller reseller, QString &line) const
{
    record("rule", line);
    return collapseBlanksAtEquals(reseller, line);
}

bool FakeResellerHooks::rewriteLineBeforeRepair(Reseller reseller, QString &line) const
{
    record("before", line);
    return collapseBlanksAtEquals(reseller, line);
}

bool FakeResellerHooks::rewriteLineAfterRepair(Reseller reseller, QString &line) const
{
    record("after", line);
    const QLatin1String label("Total amount");
    if (reseller != Reseller::Shareit || !line.contains(label))
        return false;
    // The label may stand anywhere: "Total amount: 5" becomes "Total: 5".
    line.replace(label, QLatin1String("Total"));
    return true;
}

bool FakeResellerHooks::blankContextValue(Reseller reseller, QString &value) const
{
    record("context", value);
    if (reseller != Reseller::Shareit || !value.contains(QLatin1String("http:")))
        return false;
    // The whole value goes, including text before the "http:".
    value.clear();
    return true;
}

bool FakeResellerHooks::prepareRawLine(Reseller reseller, QString &line) const
{
    record("raw", line);
    return collapseBlanksAtEquals(reseller, line);
}
