#pragma once

#include <functional>
#include <QString>

class QIODevice;
class ResultGrid;

// Writes the whole result grid to a device in one file format. The grid is read by position:
// column 0 holds each row's caption, and every row has a cell under every column.
class GridStreamWriter {
public:
    // Called after each unit of work with the index of the grid row it belonged to.
    using RowDone = std::function<void(int row)>;

    virtual ~GridStreamWriter() = default;

    // Why the format cannot hold `grid` at all (a limit of the format), known before anything is
    // written; empty when it can.
    virtual QString refusal(const ResultGrid &grid) const
    {
        static_cast<void>(grid);
        return {};
    }

    // Returns an empty text on success, otherwise the cause of the failure (the device's error
    // or a limit of the format). After a failure the device holds an incomplete file.
    virtual QString write(const ResultGrid &grid, QIODevice &device,
                          const RowDone &rowDone) const = 0;
};
