#pragma once

#include <QString>

// A password written into a URL ("imaps://USER:PASSWORD@HOST/FOLDER"), found in the text as
// written: the user name holds no raw ":" or "@" (a mail address as user name is written
// "orders%40shop.example"), so a ":" before the first "@" starts a password, which ends at the
// last "@" before the first "/" after that "@" (so that a raw "@" or "/" in it is still taken
// out). Nothing else of the text changes.
namespace UrlPassword {

// `text` without the password it holds (and the ":" before it); `text` itself when it holds
// none.
QString removed(const QString &text);

} // namespace UrlPassword
