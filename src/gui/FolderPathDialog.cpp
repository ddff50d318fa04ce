/*
 * Lets the user type or browse for a folder and holds OK back until the folder text changes.
 * Preset values are only stored at first and reach the controls each time the window is shown.
 */
#include "FolderPathDialog.h"

#include "DirectoryEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

FolderPathDialog::FolderPathDialog(Prompter &prompter, QWidget *parent)
    : BrowseFolderDialog(QStringLiteral("Browse for Folder (old style)"), parent),
      m_directoryEdit1(new DirectoryEdit(this))
{
    setObjectName(QStringLiteral("FormBrowseFolderOld"));
    m_directoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    m_directoryEdit1->setText(QStringLiteral(" ... choose the folder ..."));
    m_directoryEdit1->setDialogText(QStringLiteral("Choose the folder"));
    m_directoryEdit1->setPrompter(&prompter);
    m_directoryEdit1->setMinimumWidth(360);
    folderArea()->addWidget(m_directoryEdit1);
    presetFilter(0);
    connect(m_directoryEdit1, &DirectoryEdit::textChanged, this,
            &FolderPathDialog::DirectoryEdit1Change);
}

void FolderPathDialog::preset(const Prompter::FolderPick &values)
{
    // Kept for resetOnShow(), which applies it when the window appears.
    m_includeSubFolders = values.includeSubFolders;
}

// Runs when the window is shown, after its texts were translated (which may change the folder
// text): so OK is disabled until the user changes the folder.
void FolderPathDialog::showEvent(QShowEvent *event)
{
    // The base class goes first, so that the reset below has the last word on the button and check
    // box.
    BrowseFolderDialog::showEvent(event);
    resetOnShow();
}

void FolderPathDialog::resetOnShow()
{
    okButton()->setEnabled(false);
    presetIncludeSubFolders(m_includeSubFolders);
}

void FolderPathDialog::DirectoryEdit1Change()
{
    // Any change enables OK, even one that empties the field; the text itself is not checked here.
    okButton()->setEnabled(true);
}

QString FolderPathDialog::folder() const
{
    return m_directoryEdit1->text();
}
