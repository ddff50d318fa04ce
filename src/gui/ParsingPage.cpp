#include "ParsingPage.h"

#include "BusyIndicators.h"
#include "ReportView.h"
#include "WidgetFactory.h"
#include "lang/TLangChanger.h"
#include "parsing/ResultGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

ParsingPage::ParsingPage(const WindowContext &context, ResultGrid &grid, QWidget *parent)
    : QWidget(parent), m_context(context), m_grid(grid),
      m_labelFilesPars(WidgetFactory::label("LabelFilesPars", QStringLiteral("Files: 0"), this)),
      m_startBtn(WidgetFactory::button("StartBtn", QStringLiteral("START"), this)),
      m_stopBtn(WidgetFactory::button("StopBtn", QStringLiteral("STOP"), this)),
      m_resultView(new QTableView(this))
{
    setObjectName(QStringLiteral("TabResult"));

    auto *labelTitle =
        WidgetFactory::label("LabelParsRes", QStringLiteral("Parsing result."), this);
    WidgetFactory::setBold(m_startBtn);
    m_startBtn->setMinimumWidth(140);
    m_stopBtn->setMinimumWidth(100);
    m_stopBtn->hide();
    m_stopBtn->setEnabled(false);

    m_resultView->setObjectName(QStringLiteral("ListViewResult"));
    m_resultView->setModel(&m_grid);
    ReportView::configure(m_resultView, ReportView::Selection::Multiple);
    m_resultView->horizontalHeader()->setStretchLastSection(false);

    auto *left = new QHBoxLayout;
    left->addWidget(labelTitle);
    left->addSpacing(24);
    left->addWidget(m_labelFilesPars);
    left->addStretch(1);
    auto *right = new QHBoxLayout;
    right->addWidget(m_stopBtn);
    right->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addWidget(m_startBtn, 0, 1);
    layout->addLayout(right, 0, 2);
    layout->addWidget(m_resultView, 1, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);

    connect(m_startBtn, &QPushButton::clicked, this, &ParsingPage::StartBtnClick);
    connect(m_stopBtn, &QPushButton::clicked, this, &ParsingPage::StopBtnClick);
}

void ParsingPage::updateCountLabel()
{
    m_labelFilesPars->setText(m_context.translator.TranslateMessage(QStringLiteral("Files")) +
                              QStringLiteral(": ") + QString::number(m_grid.rowCount()));
}

// The parsing run arrives with the parsing engine.
void ParsingPage::StartBtnClick() {}

void ParsingPage::StopBtnClick()
{
    m_context.busy.requestStop();
}
