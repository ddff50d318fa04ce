// The result grid of page "3 - PARSING" with many rows: appending rows one at a time while the
// view shows them (as a parsing run does), then what a user does with the full grid: scrolling,
// jumping to the end, selecting all, clicking a row, resizing and dragging a column.
//
//   bench_resultview [rows=1000000] [columns=10]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Each line gives the time
// of one action including the repaint that follows; a fluid window keeps every action under
// 100 ms.

#include "grid/ResultGrid.h"
#include "ReportView.h"
#include "WindowParsingObserver.h"

#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <vector>

namespace {

int argument(int argc, char *argv[], int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

QStringList rowCells(int row, int columns)
{
    QStringList cells;
    cells.reserve(columns);
    cells.append(QStringLiteral("mail%1.eml").arg(row));
    for (int column = 1; column < columns; ++column)
        cells.append(QStringLiteral("value %1/%2 Москва").arg(row).arg(column));
    return cells;
}

struct Timing {
    qint64 worstMs = 0;
    qint64 totalMs = 0;
};

// Appends the rows one by one, letting the window handle its events and showing new rows as often
// as a parsing run in the window does; returns the total time and the longest gap
// between two rounds of event handling.
Timing appendRows(ResultGrid &grid, int rows, int columns, bool holdBack)
{
    grid.holdBackRows(holdBack);
    QElapsedTimer total;
    QElapsedTimer sinceEvents;
    QElapsedTimer sinceRows;
    total.start();
    sinceEvents.start();
    sinceRows.start();
    Timing timing;
    for (int row = 0; row < rows; ++row) {
        grid.appendRow(rowCells(row, columns));
        if (sinceEvents.elapsed() >= WindowParsingObserver::kEventInterval) {
            if (sinceRows.elapsed() >= WindowParsingObserver::kRowsInterval) {
                grid.publishRows();
                sinceRows.restart();
            }
            timing.worstMs = std::max(timing.worstMs, sinceEvents.elapsed());
            QApplication::processEvents();
            sinceEvents.restart();
        }
    }
    grid.holdBackRows(false);
    QApplication::processEvents();
    timing.totalMs = total.elapsed();
    return timing;
}

template <typename Action> qint64 timed(QTableView &view, Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    view.viewport()->repaint();
    QApplication::processEvents();
    return timer.elapsed();
}

// Clicks the cell in column 1 of the `visible`-th row on screen, with `modifiers` held.
void clickRow(QTableView &view, int visible, Qt::KeyboardModifiers modifiers)
{
    const int row = view.rowAt(0) + visible;
    const QRect cell = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
}

void report(const char *what, qint64 ms)
{
    std::printf("%-48s %7lld ms%s\n", what, static_cast<long long>(ms),
                ms < 100 ? "" : "   (over 100 ms)");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argument(argc, argv, 1, 1000000);
    const int columns = argument(argc, argv, 2, 10);

    ResultGrid grid;
    for (int column = 0; column < columns; ++column)
        grid.addColumn(QStringLiteral("Column %1").arg(column), 120);
    QTableView view;
    view.setModel(&grid);
    ReportView::configure(&view, ReportView::Selection::Multiple);
    view.resize(1000, 600);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    // The same rows into a grid that no view shows: the difference is the view's share.
    ResultGrid bare;
    for (int column = 0; column < columns; ++column)
        bare.addColumn(QStringLiteral("Column %1").arg(column), 120);
    const Timing alone = appendRows(bare, rows, columns, false);
    bare.clear();
    const Timing eachRow = appendRows(grid, std::min(rows, 100000), columns, false);
    grid.clear();
    for (int column = 0; column < columns; ++column)
        grid.addColumn(QStringLiteral("Column %1").arg(column), 120);
    const Timing append = appendRows(grid, rows, columns, true);
    std::printf("%d rows x %d columns\n", rows, columns);
    std::printf("%-48s %7lld ms (%lld ms without a view)\n",
                "append, rows shown as a run shows them", static_cast<long long>(append.totalMs),
                static_cast<long long>(alone.totalMs));
    std::printf("%-48s %7lld ms for the first %d rows\n", "append, views told of every row",
                static_cast<long long>(eachRow.totalMs), std::min(rows, 100000));
    report("longest wait for events while appending", append.worstMs);

    QScrollBar *bar = view.verticalScrollBar();
    report("scroll one page down", timed(view, [&] { bar->setValue(bar->value() + 30); }));
    report("jump to the middle", timed(view, [&] { bar->setValue(bar->maximum() / 2); }));
    report("Ctrl+End to the last row", timed(view, [&] {
               view.setFocus();
               QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
           }));
    report("click a row", timed(view, [&] { clickRow(view, 3, {}); }));
    report("select all (Ctrl+A)", timed(view, [&] { view.selectAll(); }));
    report("click a row after selecting all", timed(view, [&] { clickRow(view, 5, {}); }));
    report("Ctrl+click a second row", timed(view, [&] { clickRow(view, 8, Qt::ControlModifier); }));
    report("Ctrl+Shift+End: select to the last row", timed(view, [&] {
               QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
           }));
    report("resize a column", timed(view, [&] { view.horizontalHeader()->resizeSection(2, 260); }));
    report("move a column", timed(view, [&] { view.horizontalHeader()->moveSection(1, 4); }));
    report("clear the grid", timed(view, [&] { grid.clear(); }));
    return 0;
}
