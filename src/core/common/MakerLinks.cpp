/*
 * Site caption, mailbox, page link and mail link are all put together from two constants, so a
 * changed address reaches the shown texts and the links together.
 */
#include "MakerLinks.h"

namespace MakerLinks {

namespace {
// Placeholders until the maker's real addresses are known.
const char kSite[] = "www.brantwell.example";
const char kSupport[] = "support@brantwell.example";
} // namespace

QString siteCaption()
{
    return QLatin1String(kSite);
}

QString supportAddress()
{
    return QLatin1String(kSupport);
}

QString webPage(const QString &language, const QString &versionText)
{
    // The comparison is exact and case-sensitive: "russian" or an empty name gets the general
    // page.
    const QString page = language == QLatin1String("Russian") ? QStringLiteral("quorvix_rus.htm")
                                                              : QStringLiteral("quorvix.htm");
    return QStringLiteral("https://") + siteCaption() + QLatin1Char('/') + page +
           QStringLiteral("?clickfrom=quorvix_") + versionText;
}

QString mailLink(const QString &versionText)
{
    return QStringLiteral("mailto:") + supportAddress() +
           QStringLiteral("?subject=Feedback (Quorvix ") + versionText + QLatin1Char(')');
}

} // namespace MakerLinks
