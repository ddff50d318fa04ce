/*
 * Maps a sender address to a reseller by substring search in table order, so an earlier, shorter
 * address hides later ones containing it.
 */
#include "ResellerTag.h"

ResellerTag ResellerTag::forSender(const ResellerData &data, const QString &sender)
{
    for (const ResellerData::SenderAddress &row : data.senderAddresses()) {
        if (sender.contains(row.address))
            return ResellerTag(row.reseller, resellerTag(row.reseller));
    }
    return ResellerTag(Reseller::None, sender);
}
