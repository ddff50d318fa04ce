#include "CsvWriter.h"

#include "EncodedLineWriter.h"
#include "grid/ResultGrid.h"

#include <string_view>

namespace {
// The value between double quotes, each double quote inside it doubled. (Searched as a standard
// string view: for the short texts of a grid cell that is much cheaper than QStringView's.)
void appendField(EncodedLineWriter &out, QStringView cell)
{
    std::u16string_view value(cell.utf16(), size_t(cell.size()));
    out.append(u'"');
    for (size_t quote; (quote = value.find(u'"')) != value.npos; value.remove_prefix(quote + 1)) {
        out.append(value.substr(0, quote + 1));
        out.append(u'"');
    }
    out.append(value);
    out.append(u'"');
}

template <typename FieldAt> void writeLine(EncodedLineWriter &out, int columns, FieldAt fieldAt)
{
    for (int column = 0; column < columns; ++column) {
        if (column > 0)
            out.append(u',');
        appendField(out, fieldAt(column));
    }
    out.endLine();
}
} // namespace

QString CsvWriter::write(const ResultGrid &grid, QIODevice &device, const RowDone &rowDone) const
{
    EncodedLineWriter out(device, m_encoding);
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    writeLine(out, columns, [&grid](int column) { return grid.title(column); });
    for (int row = 0; row < rows; ++row) {
        writeLine(out, columns, [&grid, row](int column) { return grid.cellView(row, column); });
        if (rowDone)
            rowDone(row);
    }
    return out.finish() ? QString() : out.error();
}
