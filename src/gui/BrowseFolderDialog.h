#pragma once

#include "common/Prompter.h"

#include <QDialog>

class FilterComboBox;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// What the two folder pickers share: the frame "Choose the folder " that holds the folder
// controls, the file-type list, "Include sub-folders", and OK and Cancel. A small dialog centred
// on the screen, whose size is fixed when it is shown (after its texts were translated).
class BrowseFolderDialog : public QDialog {
    Q_OBJECT

public:
    // Presets the controls from the remembered values.
    virtual void preset(const Prompter::FolderPick &values) = 0;
    // The user's choice, read after OK.
    Prompter::FolderPick pick() const;

protected:
    BrowseFolderDialog(const QString &caption, QWidget *parent);

    // The chosen folder as the scan takes it.
    virtual QString folder() const = 0;
    // The layout inside GroupBox1 that receives the picker's own folder controls.
    QVBoxLayout *folderArea() const { return m_folderArea; }
    // Index -1 (no choice) is allowed: the scan then uses the last choice's masks.
    void presetFilter(int index);
    void presetIncludeSubFolders(bool include);
    QPushButton *okButton() const { return m_bitBtnOk; }

    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *m_groupBox1;
    QVBoxLayout *m_folderArea;
    FilterComboBox *m_filterComboBox1;
    QCheckBox *m_checkBoxInclude;
    QPushButton *m_bitBtnOk;
    QPushButton *m_bitBtnCancel;
};
