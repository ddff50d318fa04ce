#include "TemplatesPage.h"

#include "ReportView.h"
#include "WidgetFactory.h"
#include "settings/TAppSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using WidgetFactory::button;

TemplatesPage::TemplatesPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_checkBoxDefault(new QCheckBox(QStringLiteral("Use this list by default"), this)),
      m_listView(new QTableView(this)), m_model(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("TabTemplates"));

    auto *labelList =
        WidgetFactory::label("LabelListTemplates", QStringLiteral("List of templates"), this);
    m_checkBoxDefault->setObjectName(QStringLiteral("JvCheckBoxDefault"));

    m_model->setHorizontalHeaderLabels({QStringLiteral("Template Name"), QStringLiteral("Path")});
    m_listView->setObjectName(QStringLiteral("ListViewTemplates"));
    m_listView->setModel(m_model);
    ReportView::configure(m_listView, ReportView::Selection::Single);
    m_listView->horizontalHeader()->resizeSection(0, 200);

    auto *buttons = new QVBoxLayout;
    const struct {
        const char *name;
        const char *text;
        void (TemplatesPage::*slot)();
    } commands[] = {
        {"AddTemplates", "Add Templates ...", &TemplatesPage::AddTemplatesClick},
        {"RenameTemplate", "Rename ...", &TemplatesPage::RenameTemplateClick},
        {"RemoveTemplates", "Remove", &TemplatesPage::RemoveTemplatesClick},
        {"ClearTemplates", "Clear All", &TemplatesPage::ClearTemplatesClick},
        {"ButtonUp", "Up", &TemplatesPage::ButtonUpClick},
        {"ButtonDown", "Down", &TemplatesPage::ButtonDownClick},
    };
    for (const auto &command : commands) {
        QPushButton *b = button(command.name, QString::fromLatin1(command.text), this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, command.slot);
    }
    buttons->addStretch(1);

    auto *titles = new QHBoxLayout;
    titles->addWidget(labelList);
    titles->addStretch(1);
    titles->addWidget(m_checkBoxDefault);

    auto *layout = new QGridLayout(this);
    layout->addLayout(titles, 0, 0);
    layout->addWidget(m_listView, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnMinimumWidth(1, 150);

    connect(m_checkBoxDefault, &QCheckBox::clicked, this, &TemplatesPage::JvCheckBoxDefaultClick);
}

void TemplatesPage::showDefaultListSetting()
{
    m_checkBoxDefault->setChecked(m_context.settings.TemplateListDefault);
}

void TemplatesPage::JvCheckBoxDefaultClick()
{
    m_context.settings.TemplateListDefault = m_checkBoxDefault->isChecked();
}

// The commands of this page arrive with the template list.
void TemplatesPage::AddTemplatesClick() {}
void TemplatesPage::RenameTemplateClick() {}
void TemplatesPage::RemoveTemplatesClick() {}
void TemplatesPage::ClearTemplatesClick() {}
void TemplatesPage::ButtonUpClick() {}
void TemplatesPage::ButtonDownClick() {}
