/*
 * Applies one set of display and selection settings to a table view; callers that want something
 * different must change it after configure().
 */
#include "ReportView.h"

#include <QHeaderView>
#include <QTableView>

namespace ReportView {

void configure(QTableView *view, Selection selection)
{
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(selection == Selection::Multiple ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setAlternatingRowColors(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get one height from the view's current font, without measuring their contents: a font
    // 16 pixels high gives 22. With wrapping off, a single line fits.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 6);

    QHeaderView *columns = view->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace ReportView
