/*
 * Walks the index range in consecutive slices on the calling thread.
 */
#include "SlicedWork.h"

#include <algorithm>

namespace SlicedWork {

void run(qsizetype count, qsizetype sliceSize,
         const std::function<void(qsizetype, qsizetype)> &work,
         const std::function<void(int)> &afterSlice)
{
    // A step of 0 would never advance the loop.
    sliceSize = std::max<qsizetype>(sliceSize, 1);
    // 250 items in slices of 100 report 39, 79 and 99.
    for (qsizetype begin = 0; begin < count; begin += sliceSize) {
        const qsizetype end = std::min(begin + sliceSize, count);
        work(begin, end);
        if (afterSlice)
            afterSlice(static_cast<int>((end - 1) * 100 / count));
    }
}

} // namespace SlicedWork
