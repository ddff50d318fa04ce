/*
 * Words the report for an account without a password; a front end's hint on where to give one is
 * added only when it is not empty.
 */
#include "ImapPasswords.h"

#include "common/MessageTranslator.h"

QString ImapPasswords::whereToGive(const ImapUrl &, const MessageTranslator &) const
{
    return {};
}

QString ImapPasswords::missing(const ImapUrl &url, const MessageTranslator &translator) const
{
    QString text =
        translator.translate(QStringLiteral("No password is known for %1.")).arg(url.account());
    if (const QString where = whereToGive(url, translator); !where.isEmpty())
        text += QLatin1Char(' ') + where;
    return text;
}
