#pragma once

#include <QString>

// The maker's web site and support mailbox: the one place that knows their addresses.
namespace MakerLinks {

// The web site as shown to the user, e.g. in the About box.
QString siteCaption();
// The support mailbox as shown to the user.
QString supportAddress();

// The product's web page: "quorvix_rus.htm" when `language` is exactly "Russian", otherwise
// "quorvix.htm", with the query "clickfrom=quorvix_" and the version text.
QString webPage(const QString &language, const QString &versionText);

// A mail link to the support mailbox with the subject "Feedback (Quorvix <version>)", written
// as it reads, without percent-encoding (QUrl encodes it where the wire needs that).
QString mailLink(const QString &versionText);

} // namespace MakerLinks
