#pragma once

#include "BrowseFolderDialog.h"

class QComboBox;
class QFileSystemModel;
class QTreeView;

// "Add Folder": a list of the mounted volumes above a folder tree of the chosen volume. The
// chosen folder is the tree's current folder (the volume's root when none is current).
class FolderTreeDialog : public BrowseFolderDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormBrowseFolder")

public:
    explicit FolderTreeDialog(QWidget *parent = nullptr);

    void preset(const Prompter::FolderPick &values) override;

public Q_SLOTS:
    void JvDriveCombo1Change();

protected:
    QString folder() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillDrives();
    // Chooses the volume that holds `folder` and makes the folder current in the tree.
    void showFolder(const QString &folder);
    void keepPresetInView();

    QComboBox *m_jvDriveCombo1;
    QTreeView *m_jvDirectoryListBox1;
    QFileSystemModel *m_folders;
    bool m_keepPresetInView = false; // until the user works in the tree
};
