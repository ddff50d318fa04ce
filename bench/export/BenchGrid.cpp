/*
 * Builds repeatable grids whose cells depend only on row and column, dumps them as tab-separated
 * text, and reads the process's memory figures from Linux's /proc. To measure one step, call
 * resetPeak(), then residentKiB(), run the step, and subtract that baseline from peakKiB().
 */
#include "BenchGrid.h"

#include "grid/ResultGrid.h"

#include <QFile>
#include <QStringList>
#include <vector>

namespace BenchGrid {

namespace {
// The five kinds of text repeat every five columns. Row 1234 gives "mail-0001234.eml" in column 0
// and "234.34" in column 2.
QString cellText(int row, int column)
{
    switch (column % 5) {
    case 0:
        return QStringLiteral("mail-%1.eml").arg(row, 7, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("buyer%1@example.org").arg(row % 9973);
    case 2:
        return QStringLiteral("%1.%2").arg(row % 1000).arg(row % 100, 2, 10, QLatin1Char('0'));
    case 3:
        return QStringLiteral("Tool \"Pro\" %1").arg(row % 17);
    default:
        return QStringLiteral("Новосибирск %1").arg(row % 31);
    }
}

// Finds the line starting with the field name and a colon, then takes the number before the unit:
// "VmRSS:   5120 kB" gives 5120. Returns -1 when the file cannot be opened or the field is absent.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
} // namespace

// Expects at least one column, since the File Name column is added regardless.
std::unique_ptr<ResultGrid> make(int rows, int columns)
{
    auto grid = std::make_unique<ResultGrid>();
    grid->addColumn(QStringLiteral("File Name"), 250);
    for (int c = 1; c < columns; ++c)
        grid->addColumn(QStringLiteral("Field %1").arg(c), 100);
    std::vector<QStringList> cells;
    cells.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << cellText(r, c);
        cells.push_back(std::move(row));
    }
    grid->appendRows(cells);
    return grid;
}

bool saveTabSeparated(const ResultGrid &grid, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto lineOf = [&grid](int row) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << (row < 0 ? grid.title(c) : grid.cell(row, c));
        return cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    };
    // Row -1 stands for the titles, which lineOf() takes from the columns instead of the cells.
    for (int r = -1; r < grid.rowCount(); ++r) {
        if (file.write(lineOf(r)) < 0)
            return false;
    }
    // Flushing here lets a failure to write out buffered data reach the return value.
    return file.flush();
}

qint64 residentKiB()
{
    return statusKiB("VmRSS");
}

qint64 peakKiB()
{
    return statusKiB("VmHWM");
}

void resetPeak()
{
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // If this cannot be opened, the peak simply keeps its earlier value.
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

} // namespace BenchGrid
