/*
 * Runs the same reduction twice on one line, the single-quote pass working on what the
 * double-quote pass left.
 */
#include "MailLinkCleanup.h"

void MailLinkCleanup::apply(TextSlice &line)
{
    applyQuoted(line, QLatin1Char('"'));
    applyQuoted(line, QLatin1Char('\''));
}

void MailLinkCleanup::applyQuoted(TextSlice &line, QChar quote)
{
    const QString mailto = quote + QStringLiteral("mailto:");
    if (!line.contains(mailto))
        return;
    // With the opening gone the line reads address, quote, ">", shown text, so the cut below keeps
    // the address from the link target.
    line = line.replaced(QStringLiteral("<a href=") + mailto, QString());
    const qsizetype end = line.indexOf(quote + QStringLiteral(">"));
    line = end < 0 ? TextSlice() : line.left(end);
}
