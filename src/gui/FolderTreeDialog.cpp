/*
 * Lets the user pick a folder by choosing a mounted volume in a combo box and then walking that
 * volume's folder tree. A change of volume re-roots the one folder model and clears the tree's
 * current folder; folder() reads its answer back from the two widgets, so no chosen path is stored
 * apart. A preset goes through showFolder(), which selects the volume, then the folder, and then
 * turns on the scrolling that keeps it visible while the model is still loading.
 */
#include "FolderTreeDialog.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

FolderTreeDialog::FolderTreeDialog(QWidget *parent)
    : BrowseFolderDialog(QStringLiteral("Browse for Folder"), parent),
      m_jvDriveCombo1(new QComboBox(this)), m_jvDirectoryListBox1(new QTreeView(this)),
      m_folders(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("FormBrowseFolder"));
    m_jvDriveCombo1->setObjectName(QStringLiteral("JvDriveCombo1"));
    m_jvDirectoryListBox1->setObjectName(QStringLiteral("JvDirectoryListBox1"));
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setReadOnly(true);
    m_jvDirectoryListBox1->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_jvDirectoryListBox1->hideColumn(column);
    m_jvDirectoryListBox1->header()->hide();
    m_jvDirectoryListBox1->setMinimumSize(340, 300);
    folderArea()->addWidget(m_jvDriveCombo1);
    folderArea()->addWidget(m_jvDirectoryListBox1, 1);
    // Filled before the change signal is connected: the first item added becomes current by
    // itself, and the explicit call at the end of the constructor then roots the tree once.
    fillDrives();
    connect(m_jvDriveCombo1, &QComboBox::currentIndexChanged, this,
            &FolderTreeDialog::JvDriveCombo1Change);
    connect(m_folders, &QFileSystemModel::directoryLoaded, this,
            &FolderTreeDialog::keepPresetInView);
    connect(m_folders, &QFileSystemModel::layoutChanged, this, &FolderTreeDialog::keepPresetInView);
    // Mouse and wheel events arrive at the viewport, key presses at the tree itself, so both are
    // watched.
    m_jvDirectoryListBox1->installEventFilter(this);
    m_jvDirectoryListBox1->viewport()->installEventFilter(this);
    JvDriveCombo1Change();
}

// Every mounted volume whose root is a folder (containers also mount single files).
void FolderTreeDialog::fillDrives()
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        QString text = QDir::toNativeSeparators(volume.rootPath());
        const QString name = volume.displayName();
        if (!name.isEmpty() && name != volume.rootPath())
            text += QStringLiteral("  [") + name + QLatin1Char(']');
        m_jvDriveCombo1->addItem(text, volume.rootPath());
    }
    // Keeps the chooser from staying empty, so that there is always a root for the tree and for
    // folder().
    if (m_jvDriveCombo1->count() == 0)
        m_jvDriveCombo1->addItem(QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
}

void FolderTreeDialog::JvDriveCombo1Change()
{
    const QString root = m_jvDriveCombo1->currentData().toString();
    m_jvDirectoryListBox1->setRootIndex(m_folders->setRootPath(root));
    // Without a current index folder() answers with the new volume's root, not with a folder left
    // over from the previous volume.
    m_jvDirectoryListBox1->setCurrentIndex(QModelIndex());
}

void FolderTreeDialog::showFolder(const QString &folder)
{
    const QString wanted = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_jvDriveCombo1->count(); ++i) {
        const QString root = m_jvDriveCombo1->itemData(i).toString();
        // The slash keeps "/home" from claiming "/homework"; a root such as "/" already ends in
        // one. Of several holders the longest wins: for "/home/ann/mail" with the volumes "/" and
        // "/home", lengths 1 and 5, "/home" is taken.
        const bool holds =
            wanted == root ||
            wanted.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    m_jvDriveCombo1->setCurrentIndex(best);
    // Choosing the volume that is already current sends no signal, so the tree is rooted here in
    // either case, before the folder is looked up and made current.
    JvDriveCombo1Change();
    const QModelIndex index = m_folders->index(wanted);
    if (!index.isValid())
        return;
    m_jvDirectoryListBox1->setCurrentIndex(index);
    m_jvDirectoryListBox1->scrollTo(index);
    m_keepPresetInView = true;
}

// The folder model lists and sorts folders in the background, and each listing on the way to the
// preset folder moves it: it is brought back into view after each, until the user takes over.
void FolderTreeDialog::keepPresetInView()
{
    if (m_keepPresetInView)
        m_jvDirectoryListBox1->scrollTo(m_jvDirectoryListBox1->currentIndex(),
                                        QAbstractItemView::PositionAtCenter);
}

bool FolderTreeDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel || type == QEvent::KeyPress)
        m_keepPresetInView = false;
    return BrowseFolderDialog::eventFilter(watched, event);
}

void FolderTreeDialog::preset(const Prompter::FolderPick &values)
{
    // A folder that does not exist is passed over and the tree stays at its volume's root; the
    // other two presets still apply.
    if (QFileInfo(values.folder).isDir())
        showFolder(values.folder);
    presetIncludeSubFolders(values.includeSubFolders);
    presetFilter(values.filterIndex);
}

QString FolderTreeDialog::folder() const
{
    const QModelIndex current = m_jvDirectoryListBox1->currentIndex();
    const QString path = current.isValid() ? m_folders->filePath(current)
                                           : m_jvDriveCombo1->currentData().toString();
    return QDir::toNativeSeparators(path);
}
