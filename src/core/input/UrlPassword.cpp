#include "UrlPassword.h"

namespace UrlPassword {

QString removed(const QString &text)
{
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return text;
    const qsizetype start = schemeEnd + 3;
    const qsizetype firstAt = text.indexOf(QLatin1Char('@'), start);
    const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
    if (firstAt < 0 || colon < 0 || colon > firstAt)
        return text;
    const qsizetype slash = text.indexOf(QLatin1Char('/'), firstAt);
    const qsizetype passwordEnd = text.lastIndexOf(QLatin1Char('@'), slash < 0 ? -1 : slash - 1);
    if (passwordEnd == colon + 1)
        return text; // "USER:@HOST": an empty password, nothing to hide
    return text.first(colon) + text.sliced(passwordEnd);
}

} // namespace UrlPassword
