/*
 * Holds the input files as name and folder pairs and shows them as a two-column table. Every
 * change to the entries is wrapped in the matching Qt model signals, so views and selections keep
 * up. Sorting first works out an order of old row numbers and then applies it in one layout
 * change. Large additions come through appendPendingFiles(), which feeds appendPaths() slice by
 * slice so that the window can respond in between.
 */
#include "FileListModel.h"

#include "common/SlicedWork.h"
#include "NaturalOrder.h"
#include "PathText.h"
#include "PendingFiles.h"

#include <algorithm>

namespace {
// Small enough that the window answers between two slices, large enough that the view's work
// per insertion stays negligible.
constexpr qsizetype kSliceSize = 2000;
// Above this many separate runs of removed rows, one reset is cheaper than a removal per run.
constexpr qsizetype kMaxRemovedRuns = 64;
} // namespace

FileListModel::FileListModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_captions({QStringLiteral("File Name"), QStringLiteral("Directory")})
{
}

QStringList FileListModel::fullPaths() const
{
    QStringList paths;
    paths.reserve(count());
    for (const FileEntry &entry : m_entries)
        paths.append(entry.fullPath());
    return paths;
}

void FileListModel::appendPaths(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const int first = count();
    // The announced range counts the paths given, so each one must yield exactly one entry below.
    // An empty path therefore still makes an entry with empty name and folder; skipping it would
    // leave views with a wrong row count.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(paths.size()) - 1);
    for (const QString &path : paths) {
        const QString trimmed = PathText::trimBlanksAndControls(path);
        const qsizetype nameStart = PathText::nameStart(trimmed);
        const QStringView folder = QStringView(trimmed).first(nameStart);
        // Files of one folder come in runs: they share one copy of the folder text.
        if (!m_entries.empty() && m_entries.back().folder == folder)
            m_entries.push_back({trimmed.sliced(nameStart), m_entries.back().folder});
        else
            m_entries.push_back({trimmed.sliced(nameStart), folder.toString()});
    }
    endInsertRows();
}

void FileListModel::removeEntries(QList<int> rows)
{
    // Ascending order is needed three times: unique() drops only neighbouring duplicates, runs are
    // found by comparing neighbours, and the reset branch walks the rows in step with the entries.
    // The rows must all exist in the list.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // Counts a new run wherever a row does not follow its predecessor: rows 2, 3, 4 and 9 make two
    // runs.
    qsizetype runs = 1;
    for (qsizetype i = 1; i < rows.size(); ++i)
        runs += rows[i] != rows[i - 1] + 1;
    // Each erase() shifts all entries behind it, so many scattered runs would move the tail again
    // and again. This branch moves each kept entry once, at the price of a reset, after which
    // views lose their selection.
    if (runs > kMaxRemovedRuns) {
        beginResetModel();
        std::vector<FileEntry> kept;
        kept.reserve(m_entries.size() - rows.size());
        qsizetype next = 0;
        for (int row = 0; row < count(); ++row) {
            if (next < rows.size() && rows[next] == row)
                ++next;
            else
                kept.push_back(std::move(m_entries[row]));
        }
        m_entries = std::move(kept);
        endResetModel();
        return;
    }
    // From the last run to the first, so that the rows still to remove keep their positions.
    qsizetype end = rows.size();
    // For rows 2, 3 and 7, the first pass removes row 7 and the second removes rows 2 to 3. `end`
    // is one past the last index into `rows` still to handle.
    while (end > 0) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        beginRemoveRows(QModelIndex(), rows[begin], rows[end - 1]);
        m_entries.erase(m_entries.begin() + rows[begin], m_entries.begin() + rows[end - 1] + 1);
        endRemoveRows();
        end = begin;
    }
}

void FileListModel::clear()
{
    if (m_entries.empty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_captions.count();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const FileEntry &entry = m_entries[index.row()];
    return index.column() == NameColumn ? entry.name : entry.folder;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant caption = m_captions.headerData(section, orientation, role);
    return caption.isValid() ? caption
                             : QAbstractTableModel::headerData(section, orientation, role);
}

bool FileListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                  int role)
{
    if (!m_captions.setHeaderData(section, orientation, value, role))
        return false;
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void FileListModel::sort(int column, Qt::SortOrder order)
{
    if (column != NameColumn && column != DirectoryColumn)
        return;
    // The result lists old row numbers in their new order; no entry has moved yet. The directory
    // column sorts by full path, so files of one folder are also ordered by name.
    std::vector<int> positions = NaturalOrder().sortedPositions(count(), [this, column](int row) {
        const FileEntry &entry = m_entries[row];
        return column == NameColumn ? entry.name : entry.fullPath();
    });
    if (order == Qt::DescendingOrder)
        std::reverse(positions.begin(), positions.end());
    applyOrder(positions);
}

void FileListModel::applyOrder(const std::vector<int> &order)
{
    // Has to be sent before any entry moves, since views use it to store their positions as
    // persistent indexes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of `order`: for order {2, 0, 1}, old row 2 becomes row 0, old 0 becomes 1 and
    // old 1 becomes 2. `order` must name every row exactly once, because each entry is moved out
    // of its old place.
    std::vector<int> newRowOf(order.size());
    std::vector<FileEntry> sorted;
    sorted.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(m_entries[order[i]]));
    }
    m_entries = std::move(sorted);
    // The entries have moved, but these indexes still carry their old row numbers, which newRowOf
    // translates.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Each slice is an insertion of its own that starts at the model's count at that moment. The model
// is therefore consistent whenever the yield hook lets other code run, even if that code changes
// the list between slices.
void appendPendingFiles(PendingFiles &pending, FileListModel &model, const ScanHooks &hooks)
{
    if (pending.isEmpty())
        return;
    // Held locally, so the slices do not depend on the pending list while the hook yields.
    const QStringList paths = pending.take();
    hooks.reportProgress(0);
    SlicedWork::run(
        paths.size(), kSliceSize,
        [&](qsizetype begin, qsizetype end) { model.appendPaths(paths.mid(begin, end - begin)); },
        [&](int position) {
            hooks.reportProgress(position);
            hooks.yield();
        });
}
