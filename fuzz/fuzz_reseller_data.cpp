// The reseller data file: any bytes as resellers.json. Tables that parse are put to use: a
// sender looked up, and two message lines through the Russian text normalisation.
#include "FuzzSupport.h"
#include "resellers/ResellerDataParser.h"
#include "resellers/ResellerTag.h"
#include "resellers/RussianTextNormaliser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::PlainTranslator translator;
    const ResellerDataParser::Result result =
        ResellerDataParser(translator).parse(FuzzSupport::bytesOf(data, size));
    if (!result.ok())
        return 0;
    const ResellerTag tag =
        ResellerTag::forSender(result.data, QStringLiteral("sales@shop.example"));
    QStringList lines{QStringLiteral("Программа для учёта - Tracker (лицензия)"),
                      QStringLiteral("http://www.shop.example/user?id=1")};
    const RussianTextNormaliser normaliser(result.data);
    normaliser.normalise(Reseller::AllSoft, lines);
    normaliser.normalise(Reseller::SoftKey, lines);
    return tag.text().size() < 0 ? -1 : 0;
}
