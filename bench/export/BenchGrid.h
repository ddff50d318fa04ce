#pragma once

#include <memory>
#include <QString>

class ResultGrid;

// Grids for the export benchmarks: order-like rows of short texts (file names, addresses,
// amounts, a quoted product name, a Cyrillic city), the same every time for the same size.
namespace BenchGrid {

std::unique_ptr<ResultGrid> make(int rows, int columns);

// Writes the grid as tab-separated UTF-8 lines, titles first, for a peer in another language.
// Cells hold no tab or line break. Returns false when the file cannot be written.
bool saveTabSeparated(const ResultGrid &grid, const QString &path);

// The process's resident memory now and its peak since resetPeak(), in KiB (from /proc).
qint64 residentKiB();
qint64 peakKiB();
void resetPeak();

} // namespace BenchGrid
