#pragma once

#include "OrdersExportOptions.h"

#include <QString>

class MessageTranslator;
class Prompter;

// The consent to upgrade an orders database made before the field MessageKey existed, shared by
// the database file and the server. The upgrade adds the field and its unique index and nothing
// else; the records already stored keep MessageKey NULL.
namespace OrdersUpgrade {

enum class Consent {
    Given,
    Declined, // the user said No: the export ends, nothing written
    Refused,  // the options forbid it: the export ends with refusal()
};

// Decides by `options.upgrade`, asking the user through `prompter` (in the translator's
// language; English without one) when that is to be done. `database` names the database in the
// question; `backup` tells that a backup copy is taken before the upgrade.
Consent ask(const OrdersExportOptions &options, Prompter &prompter,
            const MessageTranslator *translator, const QString &database, bool backup);

// The cause of a refused upgrade, ending in the options' hint.
QString refusal(const OrdersExportOptions &options);

} // namespace OrdersUpgrade
