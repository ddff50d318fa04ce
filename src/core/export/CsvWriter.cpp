#include "CsvWriter.h"

#include "EncodedLineWriter.h"
#include "parsing/ResultGrid.h"

namespace {
void appendField(EncodedLineWriter &out, const QString &value)
{
    const QChar quote = QLatin1Char('"');
    out.append(quote);
    if (value.contains(quote)) {
        QString doubled = value;
        out.append(doubled.replace(quote, QStringLiteral("\"\"")));
    } else {
        out.append(value);
    }
    out.append(quote);
}

template <typename FieldAt> void writeLine(EncodedLineWriter &out, int columns, FieldAt fieldAt)
{
    for (int column = 0; column < columns; ++column) {
        if (column > 0)
            out.append(QLatin1Char(','));
        appendField(out, fieldAt(column));
    }
    out.endLine();
}
} // namespace

QString CsvWriter::write(const ResultGrid &grid, QIODevice &device, const RowDone &rowDone) const
{
    EncodedLineWriter out(device);
    const int columns = grid.columnCount();
    writeLine(out, columns, [&grid](int column) { return grid.title(column); });
    for (int row = 0; row < grid.rowCount(); ++row) {
        writeLine(out, columns, [&grid, row](int column) { return grid.cell(row, column); });
        if (rowDone)
            rowDone(row);
    }
    return out.finish() ? QString() : out.error();
}
