/*
 * Walks the grid column by column and sends each text as a line to an EncodedLineWriter.
 */
#include "TextReportWriter.h"

#include "EncodedLineWriter.h"
#include "grid/ResultGrid.h"

namespace {
const QString kHyphens(20, QLatin1Char('-'));
const QString kEquals(20, QLatin1Char('='));
} // namespace

QString TextReportWriter::write(const ResultGrid &grid, QIODevice &device,
                                const RowDone &rowDone) const
{
    EncodedLineWriter out(device);
    const int rows = grid.rowCount();
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (column > 0)
            out.writeLine(kEquals);
        out.writeLine(grid.title(column));
        out.writeLine(kHyphens);
        for (int row = 0; row < rows; ++row) {
            out.writeLine(grid.cellView(row, column));
            // The row numbers start again with each column: 3 columns and 2 rows report 0, 1, 0,
            // 1.
            if (column > 0 && rowDone)
                rowDone(row);
        }
    }
    // The loops need no error checks, since the line writer remembers the first failed write until
    // here.
    return out.finish() ? QString() : out.error();
}
