/*
 * Presents a vector of template entries as a two-column table and tells the attached views about
 * each change. Edits made in a view arrive in setData, which passes them to setChecked or rename;
 * these change the vector first and then signal the row. Changes to the number of rows are
 * enclosed in the begin and end calls that Qt requires around them. Methods that take a row use it
 * directly as a vector index, so it must lie between 0 and count() - 1. appendTemplateFiles feeds
 * pending paths to the model bit by bit, so that the window can react in between.
 */
#include "TemplateListModel.h"

#include "common/SlicedWork.h"
#include "input/PathText.h"

#include <algorithm>
#include <QCollator>
#include <QLocale>

TemplateListModel::TemplateListModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_captions({QStringLiteral("Template Name"), QStringLiteral("Path")})
{
}

QStringList TemplateListModel::checkedPaths() const
{
    QStringList paths;
    for (const TemplateEntry &entry : m_entries) {
        if (entry.checked)
            paths.append(entry.path);
    }
    return paths;
}

void TemplateListModel::appendPaths(const QStringList &paths)
{
    std::vector<TemplateEntry> entries;
    entries.reserve(paths.size());
    for (const QString &path : paths) {
        const QString trimmed = PathText::trimBlanksAndControls(path);
        // The name is cut from the trimmed path, since the position nameStart returns belongs to
        // that text.
        entries.push_back({false, trimmed.sliced(PathText::nameStart(trimmed)), trimmed});
    }
    appendEntries(entries);
}

void TemplateListModel::appendEntries(const std::vector<TemplateEntry> &entries)
{
    // Without new rows the last row announced would lie before the first, which beginInsertRows
    // does not allow.
    if (entries.empty())
        return;
    // The last row is inclusive: two entries added to three announce rows 3 to 4.
    beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(entries.size()) - 1);
    // Works on a copy, so the caller's entry keeps its mark. Clearing it here preserves the rule
    // that at most one entry is checked.
    for (TemplateEntry entry : entries) {
        entry.checked = false;
        m_entries.push_back(std::move(entry));
    }
    endInsertRows();
}

void TemplateListModel::rowChanged(int row)
{
    // Covers both columns because exchange also changes the path.
    Q_EMIT dataChanged(index(row, NameColumn), index(row, PathColumn));
}

void TemplateListModel::setChecked(int row, bool checked)
{
    // The other marks go first, so no listener to dataChanged sees two checked entries. Rows whose
    // mark stays the same send no signal.
    if (checked) {
        for (int other = 0; other < count(); ++other) {
            if (other != row && m_entries[other].checked) {
                m_entries[other].checked = false;
                rowChanged(other);
            }
        }
    }
    if (m_entries[row].checked != checked) {
        m_entries[row].checked = checked;
        rowChanged(row);
    }
}

void TemplateListModel::rename(int row, const QString &name)
{
    m_entries[row].name = name;
    rowChanged(row);
}

void TemplateListModel::exchange(int a, int b)
{
    // Swapped field by field, as swapping whole entries would carry the check marks along.
    std::swap(m_entries[a].name, m_entries[b].name);
    std::swap(m_entries[a].path, m_entries[b].path);
    rowChanged(a);
    rowChanged(b);
}

void TemplateListModel::removeEntry(int row)
{
    // Has to precede the erase, because Qt works out which persistent indexes are affected while
    // the old rows still exist.
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

void TemplateListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

// The collation of the user's locale; English rules under the "C" locale, whose collation
// would order by code point and so put every capital before every small letter.
void TemplateListModel::sortForAdding(QStringList &paths)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so paths that compare equal, such as "A.txt" and "a.txt", keep the order they came
    // in.
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
}

int TemplateListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : count();
}

int TemplateListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_captions.count();
}

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TemplateEntry &entry = m_entries[index.row()];
    if (index.column() == NameColumn) {
        if (role == Qt::CheckStateRole)
            return entry.checked ? Qt::Checked : Qt::Unchecked;
        // The edit role gives the name too, so that the in-place editor opens with the current
        // text.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return entry.name;
    } else if (role == Qt::DisplayRole) {
        return entry.path;
    }
    return {};
}

bool TemplateListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != NameColumn)
        return false;
    if (role == Qt::CheckStateRole) {
        // Any state other than Qt::Checked, the partial one included, removes the mark.
        setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role == Qt::EditRole) {
        rename(index.row(), value.toString());
        return true;
    }
    return false;
}

Qt::ItemFlags TemplateListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == NameColumn)
        result |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return result;
}

QVariant TemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Whatever the captions do not answer, the base class does.
    const QVariant caption = m_captions.headerData(section, orientation, role);
    return caption.isValid() ? caption
                             : QAbstractTableModel::headerData(section, orientation, role);
}

bool TemplateListModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant &value, int role)
{
    if (!m_captions.setHeaderData(section, orientation, value, role))
        return false;
    // Views listen to this model, so it has to announce an accepted caption itself.
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void appendTemplateFiles(QStringList &paths, TemplateListModel &model, const ScanHooks &hooks)
{
    // Emptied before the work starts: a path added to `paths` during a yield is not part of this
    // run and stays pending for a later call.
    const QStringList taken = std::exchange(paths, {});
    if (taken.isEmpty())
        return;
    hooks.reportProgress(0);
    SlicedWork::run(
        taken.size(), 1,
        [&](qsizetype begin, qsizetype end) { model.appendPaths(taken.mid(begin, end - begin)); },
        [&](int position) {
            // Reported before yielding, so the new position is known when the window gets its
            // turn.
            hooks.reportProgress(position);
            hooks.yield();
        });
}
