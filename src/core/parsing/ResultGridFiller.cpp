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

bool ResultGridFiller::fallbackReplaces(const QString &cell, const QString &value)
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

void ResultGridFiller::addRow(const ParsedRow &row)
{
    for (const TitledCell &cell : row.fixedCells)
        addFixedColumn(cell.title);
    addFieldColumns(row.fields);

    QStringList cells(m_grid.columnCount());
    std::vector<bool> filled(cells.size(), false);
    auto put = [&](const QString &title, const QString &value) {
        const int column = m_grid.columnOf(title);
        if (!filled[column]) {
            cells[column] = value;
            filled[column] = true;
        } else if (fallbackReplaces(cells[column], value)) {
            cells[column] = value;
        }
    };
    put(kFileName, row.fileName);
    for (const TitledCell &cell : row.fixedCells)
        put(cell.title, cell.value);
    for (const FieldValue &field : row.fields)
        put(field.name, field.value);
    m_grid.appendRow(cells, row.messageKey);
    if (m_firstRow && !m_repeated.isEmpty())
        m_repeatedTitles(m_repeated);
    m_firstRow = false;
}
