#pragma once

#include "rules/Reseller.h"

#include <QString>

// Notifications of some resellers that do not report a new order (refunds, reminders) are
// recognised by their subject and get no row.
class SubjectFilter {
public:
    // True when the message is to be skipped: an Avangate subject without "[NEW]" or
    // "[ NEW ]", a Shareit subject without "Order #" or "Order No.". Other senders are never
    // skipped.
    static bool skips(Reseller reseller, const QString &subject);
};
