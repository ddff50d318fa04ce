/*
 * Each call builds the link afresh with the program's version text and hands it to
 * QDesktopServices, dropping the returned result.
 */
#include "MakerLinkOpener.h"

#include "common/AppInfo.h"
#include "common/MakerLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace MakerLinkOpener {

void openWebPage(const QString &language)
{
    QDesktopServices::openUrl(QUrl(MakerLinks::webPage(language, AppInfo::versionText())));
}

void openMailLink()
{
    QDesktopServices::openUrl(QUrl(MakerLinks::mailLink(AppInfo::versionText())));
}

} // namespace MakerLinkOpener
