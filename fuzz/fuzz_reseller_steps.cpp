// The reseller steps and the Russian text normalisation. The input's last byte picks a reseller,
// the rest is a message file (so that a message file as it is makes a seed). The message goes
// through the steps of its own sender (the seeds are reseller notifications, whose senders the
// shipped tables know); its lines also go through the Russian rewriting of the picked reseller and
// through the line rewrites of the rule scan, whoever sent it.
#include "FuzzSupport.h"
#include "mail/MessageLoader.h"
#include "parsing/MessagePipeline.h"
#include "resellers/ResellerRewrites.h"
#include "resellers/RussianTextNormaliser.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

Reseller resellerOf(uint8_t byte)
{
    static constexpr Reseller all[] = {Reseller::None,   Reseller::Avangate, Reseller::Shareit,
                                       Reseller::PayPro, Reseller::AllSoft,  Reseller::SoftKey};
    return all[byte % std::size(all)];
}

void rewriteEachLine(Reseller reseller, QStringList lines)
{
    const ResellerRewrites rewrites;
    for (QString &line : lines) {
        rewrites.rewriteRuleLine(reseller, line);
        rewrites.rewriteLineBeforeRepair(reseller, line);
        rewrites.rewriteLineAfterRepair(reseller, line);
        rewrites.blankContextValue(reseller, line);
        rewrites.prepareRawLine(reseller, line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Reseller picked = resellerOf(data[size - 1]);
    const ResellerData &tables = FuzzSupport::shippedResellerData();
    LoadedMessage message =
        MessageLoader::fromBytes(FuzzSupport::bytesOf(data, size - 1), QStringLiteral("fuzz.eml"));
    QStringList lines = message.lines;

    const MessagePipeline pipeline(tables, {true, true, false});
    const PreparedMessage prepared = pipeline.prepare(std::move(message));

    RussianTextNormaliser(tables).normalise(picked, lines);
    rewriteEachLine(picked, lines);
    return prepared.fixedCells.size() < 0 ? -1 : 0;
}
