#pragma once

#include "BrowseFolderDialog.h"

class DirectoryEdit;
class Prompter;

// "<<": a folder field with a browse button that opens the system's folder dialog. OK stays
// disabled until the folder text changes; the folder scanned is that text, unchanged.
class FolderPathDialog : public BrowseFolderDialog {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormBrowseFolderOld")

public:
    // The browse button asks `prompter` for the folder.
    FolderPathDialog(Prompter &prompter, QWidget *parent = nullptr);

    // Only "Include sub-folders" is preset (when the window is shown); the folder field keeps its
    // own text and the first file type is selected.
    void preset(const Prompter::FolderPick &values) override;

public Q_SLOTS:
    void DirectoryEdit1Change();

protected:
    QString folder() const override;
    void showEvent(QShowEvent *event) override;

private:
    void resetOnShow();

    DirectoryEdit *m_directoryEdit1;
    bool m_includeSubFolders = false;
};
