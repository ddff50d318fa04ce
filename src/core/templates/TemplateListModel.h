#pragma once

#include "common/HeaderCaptions.h"
#include "input/ScanHooks.h"
#include "TemplateEntry.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// The template list: entries with a check mark, a display name and a path, in the order they
// were appended or moved. At most one entry is checked: checking one unchecks every other,
// unchecking changes nothing else. The name column carries the check box and can be renamed in
// place (any text, also an empty one); the path cannot be edited.
class TemplateListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, PathColumn = 1 };

    explicit TemplateListModel(QObject *parent = nullptr);

    int count() const { return static_cast<int>(m_entries.size()); }
    const TemplateEntry &entry(int row) const { return m_entries[row]; }
    const std::vector<TemplateEntry> &entries() const { return m_entries; }
    // The paths of the checked entries, first to last (at most one).
    QStringList checkedPaths() const;

    // Appends an unchecked entry per path: the path trimmed of blanks and control characters,
    // named by the text after its last separator.
    void appendPaths(const QStringList &paths);
    // Appends the entries as they are, with their check marks cleared.
    void appendEntries(const std::vector<TemplateEntry> &entries);
    void setChecked(int row, bool checked);
    void rename(int row, const QString &name);
    // Exchanges the names and paths of two entries; the check marks stay where they are.
    void exchange(int a, int b);
    void removeEntry(int row);
    void clear();

    // Sorts paths as "Add Templates ..." appends them: by the locale's rules, ignoring case.
    static void sortForAdding(QStringList &paths);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    void rowChanged(int row);

    std::vector<TemplateEntry> m_entries;
    HeaderCaptions m_captions;
};

// Appends one unchecked entry per pending template path (see appendPaths), reporting the
// progress position and yielding to the window after every entry; then empties `paths`.
void appendTemplateFiles(QStringList &paths, TemplateListModel &model, const ScanHooks &hooks = {});
