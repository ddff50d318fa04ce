#include "FilesPage.h"

#include "ReportView.h"
#include "WidgetFactory.h"
#include "lang/TLangChanger.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using WidgetFactory::button;

FilesPage::FilesPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_labelFiles(new QLabel(QStringLiteral("Files: 0"), this)),
      m_listView(new QTableView(this)), m_model(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("TabList"));

    auto *labelList = WidgetFactory::label("LabelListFiles", QStringLiteral("List of e-mails"), this);
    m_labelFiles->setObjectName(QStringLiteral("LabelFiles"));

    m_model->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Directory")});
    m_listView->setObjectName(QStringLiteral("ListView1"));
    m_listView->setModel(m_model);
    ReportView::configure(m_listView, ReportView::Selection::Multiple);
    m_listView->horizontalHeader()->resizeSection(0, 400);

    auto *addBtn = button("AddBtn", QStringLiteral("Add Files ..."), this);
    auto *addFolderBtn = button("AddFolderBtn", QStringLiteral("Add Folder"), this);
    auto *addFolderBtnOld = button("AddFolderBtnOld", QStringLiteral("<<"), this);
    addFolderBtnOld->setFixedWidth(36);
    auto *removeBtn = button("RemoveBtn", QStringLiteral("Remove"), this);
    auto *clearBtn = button("ClearBtn", QStringLiteral("Clear All"), this);

    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderRow->addWidget(addFolderBtn, 1);
    folderRow->addWidget(addFolderBtnOld);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addBtn);
    buttons->addLayout(folderRow);
    buttons->addWidget(removeBtn);
    buttons->addWidget(clearBtn);
    buttons->addStretch(1);

    auto *labelPath = WidgetFactory::label("LabelPath", QString(), this);
    labelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *titles = new QHBoxLayout;
    titles->addWidget(labelList, 1);
    titles->addWidget(m_labelFiles, 1);

    auto *layout = new QGridLayout(this);
    layout->addLayout(titles, 0, 0);
    layout->addWidget(m_listView, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(labelPath, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnMinimumWidth(1, 150);

    connect(addBtn, &QPushButton::clicked, this, &FilesPage::AddBtnClick);
    connect(addFolderBtn, &QPushButton::clicked, this, &FilesPage::AddFolderBtnClick);
    connect(addFolderBtnOld, &QPushButton::clicked, this, &FilesPage::AddFolderBtnOldClick);
    connect(removeBtn, &QPushButton::clicked, this, &FilesPage::RemoveBtnClick);
    connect(clearBtn, &QPushButton::clicked, this, &FilesPage::ClearBtnClick);
    connect(m_listView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &FilesPage::ListView1ColumnClick);
}

void FilesPage::updateCountLabel()
{
    m_labelFiles->setText(m_context.translator.TranslateMessage(QStringLiteral("Files")) +
                          QStringLiteral(": ") + QString::number(m_model->rowCount()));
}

// The commands of this page arrive with the input file list.
void FilesPage::AddBtnClick() {}
void FilesPage::AddFolderBtnClick() {}
void FilesPage::AddFolderBtnOldClick() {}
void FilesPage::RemoveBtnClick() {}
void FilesPage::ClearBtnClick() {}
void FilesPage::ListView1ColumnClick(int) {}
