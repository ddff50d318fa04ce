/*
 * Deletes four literal tags from a line in place, one whole-line pass per tag; without both angle
 * brackets none can occur.
 */
#include "HtmlTagCleanup.h"

void HtmlTagCleanup::apply(TextSlice &line)
{
    if (!line.contains(QStringLiteral("<")) || !line.contains(QStringLiteral(">")))
        return;
    for (const QString &tag : {QStringLiteral("<b>"), QStringLiteral("</b>"),
                               QStringLiteral("<br>"), QStringLiteral("<br />")})
        line = line.replaced(tag, QString());
}
