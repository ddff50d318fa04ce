// Batch lists: any bytes as a batch file list (.bfl) and as a two-column list (.actl). No line is
// dropped, and every two lines make one row.
#include "FuzzSupport.h"
#include "input/BatchLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = BatchLists::decodeLines(FuzzSupport::viewOf(data, size));
    if (BatchLists::batchPaths(lines).size() != lines.size())
        std::abort();
    if (qsizetype(BatchLists::pairRows(lines).size()) != (lines.size() + 1) / 2)
        std::abort();
    return 0;
}
