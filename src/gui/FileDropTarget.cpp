#include "FileDropTarget.h"

#include "BusyHooks.h"
#include "BusyIndicators.h"
#include "FilesPage.h"
#include "input/DropCollector.h"
#include "input/PendingFiles.h"
#include "lang/LanguageChanger.h"
#include "ReadFailureText.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <QWidget>

FileDropTarget::FileDropTarget(QWidget *window, FilesPage &files, ResultGrid &grid,
                               const WindowContext &context)
    : QObject(window), m_files(files), m_grid(grid), m_context(context)
{
    setObjectName(QStringLiteral("JvDropTarget1"));
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

QStringList FileDropTarget::localPaths(const QDropEvent &event)
{
    QStringList paths;
    const QMimeData *data = event.mimeData();
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    return paths;
}

// Qt delivers a drag to the nearest widget that accepts drops, so every place of the window
// without a drop target of its own ends up here.
bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (m_files.acceptsAdds() && !localPaths(*drag).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localPaths(*drop);
        drop->acceptProposedAction();
        // Handled once the file manager has been told that the drop is done, so that it does not
        // wait for a long folder scan.
        QMetaObject::invokeMethod(
            this, [this, paths] { JvDropTarget1DragDrop(paths); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void FileDropTarget::JvDropTarget1DragDrop(const QStringList &paths)
{
    if (paths.isEmpty() || !m_files.beginAdd())
        return;
    const auto done = qScopeGuard([this] { m_files.endAdd(); });
    BusyIndicators &busy = m_context.busy;
    busy.showProgress();
    BusyHooks hooks(busy);
    DropCollector::Result result = DropCollector(m_grid, hooks.hooks(false)).collect(paths);
    busy.hideProgress();
    if (result.failure) {
        m_context.prompter.showError(describeReadFailure(m_context.translator, *result.failure));
        return;
    }
    PendingFiles pending;
    pending.append(result.files);
    m_files.appendFiles(pending);
}
