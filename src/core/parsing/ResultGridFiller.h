#pragma once

#include "ParsedRow.h"

#include <functional>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <vector>

class ResultGrid;

// Lines rows up with the result grid's columns by title.
//
// The fixed columns come first, in the order "File Name", "From", "Date", "OrderDate",
// "OrderNumber", "ProductName"; then one column per field, in rule order, made while the first
// row is filled. A fixed column that a later row needs is inserted at its place when first needed
// (earlier rows read an empty cell there). Every row has one cell per column.
//
// A field whose title already has a cell in the row (a repeated field name, or a field named like
// a fixed column) is a fallback for that cell: its value replaces the cell when the cell holds
// "-" and the value is not "-", or when the cell is empty and the value is neither empty nor "-".
// The titles that the first row repeats are told once, when that row is done.
class ResultGridFiller {
public:
    // The titles the first row repeated, each once, in the order of their first repetition.
    using RepeatedTitles = std::function<void(const QStringList &titles)>;

    ResultGridFiller(ResultGrid &grid, RepeatedTitles repeated);

    // Empties the grid and makes the columns every run starts with.
    void start(bool showFrom, bool showDate);
    void addRow(const ParsedRow &row);
    void addRow(const RowView &row);

    // The width of a column made for this title.
    static int widthOf(const QString &title);
    // Whether a fallback `value` (of a field whose title already has a cell in the row) replaces
    // the row's `cell`.
    static bool fallbackReplaces(QStringView cell, QStringView value);
    // The titles of the fixed columns, in their order: the columns the program names (every
    // other column is named by a template's field).
    static QStringList fixedTitles();

private:
    void insertColumn(int position, const QString &title);
    void addFixedColumn(const QString &title);
    // `fields` as pairs of a name and a value.
    void addFieldColumns(std::span<const QStringView> fields);
    // The column of each cell of the row ("File Name" first, then the fixed cells and the fields),
    // making the columns it needs.
    const std::vector<int> &columnsFor(const RowView &row);

    ResultGrid &m_grid;
    RepeatedTitles m_repeatedTitles;
    QStringList m_repeated;      // by the first row, in the order of their first repetition
    QSet<QString> m_repeatedSet; // the same titles, to look them up
    bool m_firstRow = true;
    // The titles of a row's fixed cells and fields in order, and the column of each of its cells:
    // a row with the same titles goes into the same columns. The last few seen, the most recent
    // first (rows of the resellers and of other senders alternate); none once a column was made.
    struct Layout {
        QStringList titles;
        std::vector<int> columns;
        bool fits(const RowView &row) const;
    };
    static constexpr size_t kLayouts = 4;
    std::vector<Layout> m_layouts;
    // The texts of a ParsedRow being added as a RowView, reused from row to row.
    std::vector<QStringView> m_rowTexts;
    // The cells of the row being added, reused from row to row.
    std::vector<QStringView> m_cells;
    std::vector<bool> m_filled;
};
