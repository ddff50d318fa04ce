/*
 * Presents stored rows as a Qt table model and keeps the columns, the index from title to first
 * column, and the count of rows announced to views in step. Appended rows enter the store at once,
 * but views learn of them through publishRows(), either immediately or when a hold is interrupted
 * or ended. Hence rowCount() without an argument gives the stored rows, while the override taking
 * a parent gives the announced ones.
 */
#include "ResultGrid.h"

namespace {

// Rows that are freed on the spot; a larger grid is freed on a thread of its own.
constexpr qsizetype kRowsFreedInPlace = 10000;

} // namespace

ResultGrid::ResultGrid(QObject *parent) : QAbstractTableModel(parent) {}

ResultGrid::~ResultGrid()
{
    // Destroying a std::thread that is still joinable ends the program, so a disposal under way is
    // waited for.
    if (m_disposal.joinable())
        m_disposal.join();
}

int ResultGrid::columnOf(const QString &title) const
{
    return m_firstColumnOf.value(title, -1);
}

void ResultGrid::indexTitles()
{
    m_firstColumnOf.clear();
    // Runs backwards because insert() replaces an earlier entry: for the titles A, B, A the entry
    // of A is first 2, then 0, and the first column wins.
    for (int c = columnCount() - 1; c >= 0; --c)
        m_firstColumnOf.insert(m_columns[c].title, c);
}

QString ResultGrid::cell(int row, int column) const
{
    return m_rows.cell(row, column);
}

QStringView ResultGrid::cellView(int row, int column) const
{
    return m_rows.cellView(row, column);
}

void ResultGrid::clear()
{
    beginResetModel();
    dispose(std::exchange(m_rows, GridRowStore()));
    m_columns.clear();
    m_firstColumnOf.clear();
    // Must fall back together with the rows, as publishRows() takes it for the first row still to
    // announce. A hold in force is not ended here.
    m_publishedRows = 0;
    endResetModel();
}

void ResultGrid::dispose(GridRowStore rows)
{
    // A small store is freed on return, when the by-value parameter is destroyed.
    if (rows.size() <= kRowsFreedInPlace)
        return;
    // Assigning to a joinable std::thread would end the program, so a second large disposal waits
    // for the first.
    if (m_disposal.joinable())
        m_disposal.join();
    // The body is empty on purpose: the capture owns the rows, and they are freed when the thread
    // is done with the lambda.
    m_disposal = std::thread([freed = std::move(rows)] {});
}

void ResultGrid::addColumn(const QString &title, int width)
{
    insertColumn(columnCount(), title, width);
}

void ResultGrid::insertColumn(int position, const QString &title, int width)
{
    beginInsertColumns(QModelIndex(), position, position);
    m_columns.insert(m_columns.begin() + position, Column{title, title, width});
    // columnCount() already includes the new column, so an appended one skips the rewriting of the
    // rows.
    if (position < columnCount() - 1)
        shiftRightOf(position);
    // Looked up after the shift, so entries to the right have already moved. Inserting a second B
    // at 1 into A, B first shifts B's entry to 2, then lowers it to 1.
    const auto first = m_firstColumnOf.find(title);
    if (first == m_firstColumnOf.end())
        m_firstColumnOf.insert(title, position);
    else if (*first > position)
        *first = position;
    endInsertColumns();
}

// Moves the columns from `position` on one place to the right, in the index and in the rows that
// have cells there. A row never has more cells than there are columns, so an appended column
// moves nothing.
void ResultGrid::shiftRightOf(int position)
{
    for (int &column : m_firstColumnOf) {
        if (column >= position)
            ++column;
    }
    m_rows.insertCell(position);
}

void ResultGrid::setTitle(int column, const QString &title)
{
    m_columns[column].title = title;
    m_columns[column].caption = title;
    // Rebuilt as a whole, since the old title may have a later column to fall back on and the new
    // one may already have an earlier column.
    indexTitles();
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QByteArray ResultGrid::messageKey(int row) const
{
    return m_rows.key(row);
}

void ResultGrid::appendRow(const QStringList &cells, const QByteArray &messageKey)
{
    m_rows.append(cells, messageKey);
    if (!m_holdingRows)
        publishRows();
}

void ResultGrid::appendRow(std::span<const QStringView> cells, QByteArrayView messageKey)
{
    m_rows.append(cells, messageKey);
    if (!m_holdingRows)
        publishRows();
}

void ResultGrid::appendRows(const std::vector<QStringList> &rows)
{
    for (const QStringList &cells : rows)
        m_rows.append(cells);
    // One announcement covers all the rows of the call.
    if (!m_holdingRows)
        publishRows();
}

void ResultGrid::holdBackRows(bool hold)
{
    m_holdingRows = hold;
    if (!hold)
        publishRows();
}

void ResultGrid::publishRows()
{
    // With nothing new, the range below would end before it starts.
    if (m_publishedRows == rowCount())
        return;
    beginInsertRows(QModelIndex(), m_publishedRows, rowCount() - 1);
    // The views' count has to change between the begin and end calls. With 3 rows announced and 5
    // stored, rows 3 to 4 are inserted.
    m_publishedRows = rowCount();
    endInsertRows();
}

int ResultGrid::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_publishedRows;
}

int ResultGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount();
}

QVariant ResultGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant ResultGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    return {};
}

bool ResultGrid::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                               int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
        section >= columnCount())
        return false;
    // The title index needs no update, because it is built from titles, not captions.
    m_columns[section].caption = value.toString();
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}
