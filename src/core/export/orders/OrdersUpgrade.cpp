#include "OrdersUpgrade.h"

#include "common/AppInfo.h"
#include "common/MessageTranslator.h"
#include "common/Prompter.h"

namespace OrdersUpgrade {

Consent ask(const OrdersExportOptions &options, Prompter &prompter,
            const MessageTranslator *translator, const QString &database, bool backup)
{
    switch (options.upgrade) {
    case OrdersExportOptions::Upgrade::Upgrade:
        return Consent::Given;
    case OrdersExportOptions::Upgrade::Refuse:
        return Consent::Refused;
    case OrdersExportOptions::Upgrade::Ask:
        break;
    }
    const auto translated = [translator](const char *text) {
        const QString english = QString::fromLatin1(text);
        return translator ? translator->translate(english) : english;
    };
    // Three lines, like the question about a missing database.
    QString question = translated("The orders database") + QStringLiteral(" '") + database +
                       QStringLiteral("'\n") +
                       translated("does not yet record the message of each order (the field "
                                  "MessageKey), so a message could be stored twice.") +
                       QStringLiteral(" \n") + translated("Do you want to upgrade it ?");
    if (backup)
        question += QLatin1Char(' ') + translated("A backup copy is taken first.");
    return prompter.askYesNo(AppInfo::titleText(), question, Prompter::Tone::Warning)
               ? Consent::Given
               : Consent::Declined;
}

QString refusal(const OrdersExportOptions &options)
{
    QString cause = QStringLiteral("the table MyOrders1 has no field MessageKey yet, which "
                                   "records the message of each order; nothing was changed");
    if (!options.refusalHint.isEmpty())
        cause += QStringLiteral(" (") + options.refusalHint + QLatin1Char(')');
    return cause;
}

} // namespace OrdersUpgrade
