#include "ResultGridFiller.h"

#include "grid/ResultGrid.h"

#include <algorithm>
#include <array>
#include <QStringList>
#include <vector>

namespace {

const QString kFileName = QStringLiteral("File Name");
// The order is the left-to-right order of the fixed columns, and start() takes From and Date by
// index, so a new title must not move these two.
const std::array<QString, 6> kFixedTitles{kFileName,
                                          QStringLiteral("From"),
                                          QStringLiteral("Date"),
                                          QStringLiteral("OrderDate"),
                                          QStringLiteral("OrderNumber"),
                                          QStringLiteral("ProductName")};
const QString kNoMatch = QStringLiteral("-");

} // namespace

ResultGridFiller::ResultGridFiller(ResultGrid &grid, RepeatedTitles repeated)
    : m_grid(grid), m_repeatedTitles(std::move(repeated))
{
}

bool ResultGridFiller::fallbackReplaces(QStringView cell, QStringView value)
{
    if (cell == kNoMatch)
        return value != kNoMatch;
    return cell.isEmpty() && !value.isEmpty() && value != kNoMatch;
}

QStringList ResultGridFiller::fixedTitles()
{
    return QStringList(kFixedTitles.begin(), kFixedTitles.end());
}

int ResultGridFiller::widthOf(const QString &title)
{
    static const std::array<std::pair<QString, int>, 8> widths{{
        {kFileName, 250},
        {QStringLiteral("From"), 80},
        {QStringLiteral("Date"), 130},
        {QStringLiteral("OrderDate"), 100},
        {QStringLiteral("OrderNumber"), 100},
        {QStringLiteral("ProductName"), 200},
        {QStringLiteral("Quantity"), 70},
        {QStringLiteral("SelectedOptions"), 120},
    }};
    for (const auto &[name, width] : widths) {
        if (name == title)
            return width;
    }
    // Width of a column without an entry in the table, such as most template fields.
    return 100;
}

void ResultGridFiller::start(bool showFrom, bool showDate)
{
    m_grid.clear();
    m_repeated.clear();
    m_repeatedSet.clear();
    m_layouts.clear();
    m_firstRow = true;
    insertColumn(0, kFileName);
    if (showFrom)
        insertColumn(m_grid.columnCount(), kFixedTitles[1]);
    if (showDate)
        insertColumn(m_grid.columnCount(), kFixedTitles[2]);
}

void ResultGridFiller::insertColumn(int position, const QString &title)
{
    m_grid.insertColumn(position, title, widthOf(title));
    m_layouts.clear();
}

void ResultGridFiller::addFixedColumn(const QString &title)
{
    if (m_grid.columnOf(title) >= 0)
        return;
    // Right after the nearest fixed column that comes before it and exists.
    int position = 1;
    for (const QString &fixed : kFixedTitles) {
        if (fixed == title)
            break;
        const int column = m_grid.columnOf(fixed);
        if (column >= 0)
            position = column + 1;
    }
    insertColumn(position, title);
}

void ResultGridFiller::addFieldColumns(std::span<const QStringView> fields)
{
    int previous = -1;
    for (size_t i = 0; i < fields.size(); i += 2) {
        const QString name = fields[i].toString();
        int column = m_grid.columnOf(name);
        if (column >= 0 && m_firstRow) {
            if (!m_repeatedSet.contains(name)) {
                m_repeatedSet.insert(name);
                m_repeated << name;
            }
        } else if (column < 0) {
            // A later row may name a field the first one did not (a rule line rewritten in the
            // meantime): its column follows the previous field's.
            column = m_firstRow || previous < 0 ? m_grid.columnCount() : previous + 1;
            insertColumn(column, name);
        }
        previous = column;
    }
}

bool ResultGridFiller::Layout::fits(const RowView &row) const
{
    if (size_t(titles.size()) * 2 != row.fixedCells.size() + row.fields.size())
        return false;
    qsizetype i = 0;
    for (size_t cell = 0; cell < row.fixedCells.size(); cell += 2) {
        if (row.fixedCells[cell] != titles[i++])
            return false;
    }
    for (size_t field = 0; field < row.fields.size(); field += 2) {
        if (row.fields[field] != titles[i++])
            return false;
    }
    return true;
}

const std::vector<int> &ResultGridFiller::columnsFor(const RowView &row)
{
    if (!m_firstRow) {
        const auto known = std::find_if(m_layouts.begin(), m_layouts.end(),
                                        [&row](const Layout &layout) { return layout.fits(row); });
        if (known != m_layouts.end()) {
            std::rotate(m_layouts.begin(), known, known + 1); // the most recent first
            return m_layouts.front().columns;
        }
    }
    for (size_t cell = 0; cell < row.fixedCells.size(); cell += 2)
        addFixedColumn(row.fixedCells[cell].toString());
    addFieldColumns(row.fields);
    Layout layout;
    layout.columns.push_back(m_grid.columnOf(kFileName));
    for (std::span<const QStringView> pairs : {row.fixedCells, row.fields}) {
        for (size_t i = 0; i < pairs.size(); i += 2) {
            layout.titles.append(pairs[i].toString());
            layout.columns.push_back(m_grid.columnOf(layout.titles.back()));
        }
    }
    if (m_layouts.size() == kLayouts)
        m_layouts.pop_back();
    m_layouts.insert(m_layouts.begin(), std::move(layout));
    return m_layouts.front().columns;
}

void ResultGridFiller::addRow(const ParsedRow &row)
{
    m_rowTexts.clear();
    for (const TitledCell &cell : row.fixedCells)
        m_rowTexts.insert(m_rowTexts.end(), {cell.title, cell.value});
    for (const FieldValue &field : row.fields)
        m_rowTexts.insert(m_rowTexts.end(), {field.name, field.value});
    const std::span<const QStringView> texts(m_rowTexts);
    const size_t fixed = size_t(row.fixedCells.size()) * 2;
    addRow(RowView{row.fileName, texts.first(fixed), texts.subspan(fixed), row.messageKey});
}

void ResultGridFiller::addRow(const RowView &row)
{
    const std::vector<int> &columns = columnsFor(row);
    // Views of the row's own texts, which the grid copies.
    m_cells.assign(size_t(m_grid.columnCount()), QStringView());
    m_filled.assign(m_cells.size(), false);
    size_t next = 0;
    auto put = [&](QStringView value) {
        const auto column = size_t(columns[next++]);
        if (!m_filled[column]) {
            m_cells[column] = value;
            m_filled[column] = true;
        } else if (fallbackReplaces(m_cells[column], value)) {
            m_cells[column] = value;
        }
    };
    put(row.fileName);
    for (std::span<const QStringView> pairs : {row.fixedCells, row.fields}) {
        for (size_t i = 1; i < pairs.size(); i += 2)
            put(pairs[i]);
    }
    m_grid.appendRow(std::span<const QStringView>(m_cells), row.messageKey);
    if (m_firstRow && !m_repeated.isEmpty())
        m_repeatedTitles(m_repeated);
    m_firstRow = false;
}
