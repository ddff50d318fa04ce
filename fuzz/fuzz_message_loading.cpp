// Message loading: any bytes as a message file, an Internet message or an Outlook file (told by
// the content), with every fact the parsing reads, the raw lines included.
#include "FuzzSupport.h"
#include "mail/MessageLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LoadedMessage message =
        MessageLoader::fromBytes(FuzzSupport::bytesOf(data, size), QStringLiteral("fuzz.eml"));
    qsizetype total = message.from.size() + message.subject.size() + message.lines.size();
    for (const QString &line : message.rawLines.lines())
        total += line.size();
    return total < 0 ? -1 : 0;
}
