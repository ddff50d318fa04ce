#pragma once

#include <QString>
#include <QStringList>

// The ordered full paths that one add operation gathers before they are appended to the input
// file list. Created empty by each operation and discarded after it.
class PendingFiles {
public:
    void append(const QString &path) { m_paths.append(path); }
    void append(const QStringList &paths) { m_paths.append(paths); }
    void clear() { m_paths.clear(); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    qsizetype size() const { return m_paths.size(); }
    const QStringList &paths() const { return m_paths; }

    // Sorts the paths in natural order (comparePaths).
    void sortNatural();
    // Takes the password out of each URL that holds one (UrlPassword), so that it is neither
    // listed nor kept; returns those URLs as they are now, in order.
    QStringList leaveOutPasswords();
    // Hands the paths over and leaves the list empty.
    QStringList take();

private:
    QStringList m_paths;
};
