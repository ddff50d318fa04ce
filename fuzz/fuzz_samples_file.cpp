// The list of a template's samples ("<template>.samples.json"): samples that parse, written back,
// parse the same.
#include "FuzzSupport.h"
#include "samples/SampleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::PlainTranslator translator;
    const QString path = QStringLiteral("orders.txt.samples.json");
    const SampleFile::Read read =
        SampleFile::parse(FuzzSupport::bytesOf(data, size), path, translator);
    if (!read.error.isEmpty())
        return 0;
    const SampleFile::Read again =
        SampleFile::parse(SampleFile::encode(read.samples), path, translator);
    if (!again.error.isEmpty() || again.samples != read.samples)
        std::abort();
    return 0;
}
