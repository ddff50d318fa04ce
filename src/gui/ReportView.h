#pragma once

#include <functional>

class QTableView;

// Makes a table view look and behave like a report-style list: grid lines, whole-row selection,
// no row numbers, fixed row heights (so a million rows stay fluid), read-only cells, a last
// column that fills the rest of the width, and Tab moving on to the next control.
namespace ReportView {

enum class Selection { Single, Multiple };

void configure(QTableView *view, Selection selection);

// Runs `remove` when Delete is pressed while the list has the keyboard focus (not while one of
// its cells is being edited).
void removeOnDeleteKey(QTableView *view, std::function<void()> remove);

} // namespace ReportView
