#pragma once

#include "common/HeaderCaptions.h"
#include "FileEntry.h"
#include "ScanHooks.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <vector>

class PendingFiles;

// The input file list: entries of a name and a folder, in the order they were appended until
// they are sorted. Columns "File Name" and "Directory"; the parsing run reads the full paths by
// position, first to last. Duplicates are allowed and nothing is checked on disk.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, DirectoryColumn = 1 };

    explicit FileListModel(QObject *parent = nullptr);

    int count() const { return static_cast<int>(m_entries.size()); }
    const FileEntry &entry(int row) const { return m_entries[row]; }
    QString fullPath(int row) const { return m_entries[row].fullPath(); }
    QStringList fullPaths() const;

    // Appends one entry per path, in order. Each path is first trimmed of blanks and control
    // characters, then cut after its last separator.
    void appendPaths(const QStringList &paths);
    // Removes the entries at `rows` (any order; duplicates ignored).
    void removeEntries(QList<int> rows);
    void clear();

    // QAbstractTableModel. sort() orders all entries naturally by the column's text: the name,
    // or the full path for "Directory"; entries that compare equal keep their order.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // Reorders the entries so that new row i holds old row order[i]; selections follow.
    void applyOrder(const std::vector<int> &order);

    std::vector<FileEntry> m_entries;
    HeaderCaptions m_captions;
};

// Appends one entry per pending path, in slices, reporting the progress position after each
// slice and yielding to the window; then empties the pending list.
void appendPendingFiles(PendingFiles &pending, FileListModel &model, const ScanHooks &hooks = {});
