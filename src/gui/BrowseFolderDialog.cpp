/*
 * Builds the controls that the folder pickers have in common, presets them and reads them back. A
 * derived picker adds its own controls to the group box's layout and supplies the folder through
 * folder(), which pick() combines with the filter index and the check box. Size and position are
 * settled in showEvent, so changes that affect the size belong before the window is shown.
 */
#include "BrowseFolderDialog.h"

#include "FilterComboBox.h"
#include "input/FileFilterList.h"
#include "WidgetFactory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// m_folderArea is constructed on m_groupBox1, so the group box must stay declared before it.
BrowseFolderDialog::BrowseFolderDialog(const QString &caption, QWidget *parent)
    : QDialog(parent), m_groupBox1(new QGroupBox(QStringLiteral("Choose the folder "), this)),
      m_folderArea(new QVBoxLayout(m_groupBox1)), m_filterComboBox1(new FilterComboBox(this)),
      m_checkBoxInclude(new QCheckBox(QStringLiteral("Include sub-folders"), this)),
      m_bitBtnOk(WidgetFactory::button("BitBtnOk", QStringLiteral("OK"), this)),
      m_bitBtnCancel(WidgetFactory::button("BitBtnCancel", QStringLiteral("Cancel"), this))
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    WidgetFactory::setWindowFont(this);
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_filterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    m_filterComboBox1->setFilter(FileFilterList::folderPicker());
    m_checkBoxInclude->setObjectName(QStringLiteral("CheckBoxInclude"));
    WidgetFactory::setBold(m_checkBoxInclude);
    m_bitBtnOk->setDefault(true);
    m_bitBtnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_bitBtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bitBtnOk);
    buttons->addWidget(m_bitBtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_groupBox1, 1);
    layout->addWidget(m_filterComboBox1);
    layout->addWidget(m_checkBoxInclude);
    layout->addLayout(buttons);

    connect(m_bitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Prompter::FolderPick BrowseFolderDialog::pick() const
{
    // The filter index is -1 when nothing is selected.
    return {folder(), m_filterComboBox1->currentIndex(), m_checkBoxInclude->isChecked()};
}

void BrowseFolderDialog::presetFilter(int index)
{
    // An index outside the list, such as 7 with 5 entries, becomes -1 and clears the selection.
    m_filterComboBox1->setCurrentIndex(index >= 0 && index < m_filterComboBox1->count() ? index
                                                                                        : -1);
}

void BrowseFolderDialog::presetIncludeSubFolders(bool include)
{
    m_checkBoxInclude->setChecked(include);
}

void BrowseFolderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setFixedSize(size());
    // Subtracting half the window from the middle of the free area gives the top left corner. A
    // 400 by 300 window in a 1920 by 1040 area goes to 959 - 199 = 760 and 519 - 149 = 370.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
