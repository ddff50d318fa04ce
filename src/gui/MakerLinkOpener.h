#pragma once

#include <QString>

// Opens the maker's links with the desktop's handlers, without waiting and without reporting
// whether one started.
namespace MakerLinkOpener {

// The product's web page in the variant of the interface language.
void openWebPage(const QString &language);
// A mail to the support mailbox.
void openMailLink();

} // namespace MakerLinkOpener
