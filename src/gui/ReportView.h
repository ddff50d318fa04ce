#pragma once

class QTableView;

// Makes a table view look and behave like a report-style list: grid lines, whole-row selection,
// no row numbers, fixed row heights (so a million rows stay fluid), read-only cells and a last
// column that fills the rest of the width.
namespace ReportView {

enum class Selection { Single, Multiple };

void configure(QTableView *view, Selection selection);

} // namespace ReportView
