#pragma once

#include <functional>
#include <QtGlobal>

// Long work over `count` items done in slices, so that a window can repaint and answer between
// two slices. After each slice `afterSlice(position)` is called with the progress position
// i × 100 ÷ count of the last item i done (counted from 0), truncated.
namespace SlicedWork {

// `work(begin, end)` handles the items [begin, end).
void run(qsizetype count, qsizetype sliceSize,
         const std::function<void(qsizetype begin, qsizetype end)> &work,
         const std::function<void(int position)> &afterSlice);

} // namespace SlicedWork
