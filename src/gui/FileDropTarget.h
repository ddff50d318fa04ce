#pragma once

#include "WindowContext.h"

#include <QObject>
#include <QStringList>

class FilesPage;
class QDropEvent;
class QWidget;
class ResultGrid;

// The drop target covering the whole main window (JvDropTarget1): files and folders dragged from
// a file manager are added to the input file list, the lines of dropped batch file lists too,
// and the rows of dropped two-column lists go to the result grid. Drops are refused while an add
// runs or while a parsing run or an export has locked the list.
class FileDropTarget : public QObject {
    Q_OBJECT

public:
    // Watches `window`, which must outlive this object (it is normally the parent).
    FileDropTarget(QWidget *window, FilesPage &files, ResultGrid &grid,
                   const WindowContext &context);

public Q_SLOTS:
    // The dropped local paths, in the order the file manager gave them.
    void JvDropTarget1DragDrop(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QStringList localPaths(const QDropEvent &event);

    FilesPage &m_files;
    ResultGrid &m_grid;
    WindowContext m_context;
};
