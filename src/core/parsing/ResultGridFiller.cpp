#include "ResultGridFiller.h"

#include "grid/ResultGrid.h"

#include <array>
#include <QStringList>
#include <vector>

namespace {

const QString kFileName = QStringLiteral("File Name");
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
    return 100;
}

void ResultGridFiller::start(bool showFrom, bool showDate)
{
    m_grid.clear();
    m_repeated.clear();
    m_repeatedSet.clear();
    m_lastColumns.clear();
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
    m_lastColumns.clear();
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

void ResultGridFiller::addFieldColumns(const QList<FieldValue> &fields)
{
    int previous = -1;
    for (const FieldValue &field : fields) {
        int column = m_grid.columnOf(field.name);
        if (column >= 0 && m_firstRow) {
            if (!m_repeatedSet.contains(field.name)) {
                m_repeatedSet.insert(field.name);
                m_repeated << field.name;
            }
        } else if (column < 0) {
            // A later row may name a field the first one did not (a rule line rewritten in the
            // meantime): its column follows the previous field's.
            column = m_firstRow || previous < 0 ? m_grid.columnCount() : previous + 1;
            insertColumn(column, field.name);
        }
        previous = column;
    }
}

bool ResultGridFiller::sameTitlesAsLastRow(const ParsedRow &row) const
{
    const qsizetype count = row.fixedCells.size() + row.fields.size();
    if (m_firstRow || m_lastColumns.empty() || m_lastTitles.size() != count)
        return false;
    qsizetype i = 0;
    for (const TitledCell &cell : row.fixedCells) {
        if (cell.title != m_lastTitles[i++])
            return false;
    }
    for (const FieldValue &field : row.fields) {
        if (field.name != m_lastTitles[i++])
            return false;
    }
    return true;
}

void ResultGridFiller::rememberColumns(const ParsedRow &row)
{
    m_lastTitles.clear();
    m_lastColumns.clear();
    m_lastColumns.push_back(m_grid.columnOf(kFileName));
    for (const TitledCell &cell : row.fixedCells) {
        m_lastTitles.append(cell.title);
        m_lastColumns.push_back(m_grid.columnOf(cell.title));
    }
    for (const FieldValue &field : row.fields) {
        m_lastTitles.append(field.name);
        m_lastColumns.push_back(m_grid.columnOf(field.name));
    }
}

void ResultGridFiller::addRow(const ParsedRow &row)
{
    if (!sameTitlesAsLastRow(row)) {
        for (const TitledCell &cell : row.fixedCells)
            addFixedColumn(cell.title);
        addFieldColumns(row.fields);
        rememberColumns(row);
    }

    // Views of the row's own texts, which the grid copies.
    m_cells.assign(size_t(m_grid.columnCount()), QStringView());
    m_filled.assign(m_cells.size(), false);
    size_t next = 0;
    auto put = [&](const QString &value) {
        const auto column = size_t(m_lastColumns[next++]);
        if (!m_filled[column]) {
            m_cells[column] = value;
            m_filled[column] = true;
        } else if (fallbackReplaces(m_cells[column], value)) {
            m_cells[column] = value;
        }
    };
    put(row.fileName);
    for (const TitledCell &cell : row.fixedCells)
        put(cell.value);
    for (const FieldValue &field : row.fields)
        put(field.value);
    m_grid.appendRow(std::span<const QStringView>(m_cells), row.messageKey);
    if (m_firstRow && !m_repeated.isEmpty())
        m_repeatedTitles(m_repeated);
    m_firstRow = false;
}
