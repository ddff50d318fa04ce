/*
 * Offers a list of starting points beside a read-only preview and reports the pick through
 * chosen(). Row 0 is the empty template and row n stands for m_samples[n - 1], a shift that the
 * constructor, showChoice() and chosen() must all keep. Each change of row refreshes the preview.
 */
#include "NewTemplateDialog.h"

#include "common/MessageTranslator.h"
#include "rules/TemplateFile.h"
#include "TemplateEditor.h"
#include "WidgetFactory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

NewTemplateDialog::NewTemplateDialog(const QList<ShippedTemplates::Template> &samples,
                                     const MessageTranslator &translator, QWidget *owner)
    : QDialog(owner), m_samples(samples), m_list(new QListWidget(this)),
      m_preview(new TemplateEditor(this))
{
    setObjectName(QStringLiteral("FormNewTemplate"));
    setWindowTitle(QStringLiteral("New template"));
    WidgetFactory::setWindowFont(this);

    auto *label = WidgetFactory::label("LabelStartFrom", QStringLiteral("Start from:"), this);
    label->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("ListStartTemplates"));
    // Items append themselves to the list given as parent, so this one must be created before the
    // samples to get row 0.
    new QListWidgetItem(translator.translate(QStringLiteral("Empty template")), m_list);
    for (const ShippedTemplates::Template &sample : samples) {
        auto *item = new QListWidgetItem(sample.name, m_list);
        item->setToolTip(sample.title);
    }
    m_preview->setObjectName(QStringLiteral("ViewStartTemplate"));
    m_preview->setReadOnly(true);

    auto *ok = WidgetFactory::button("BitBtnOk", QStringLiteral("OK"), this);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    auto *cancel = WidgetFactory::button("BitBtnCancel", QStringLiteral("Cancel"), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addWidget(m_preview, 0, 1, 2, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    m_list->setFixedWidth(190);

    connect(m_list, &QListWidget::currentRowChanged, this, &NewTemplateDialog::showChoice);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Done after connecting, so that showChoice() runs for the first row. It also means that
    // pressing OK straight away picks the empty template.
    m_list->setCurrentRow(0);
    resize(760, 440);
}

void NewTemplateDialog::showChoice(int row)
{
    // The row is -1 when no item is current. With three samples, rows 1 to 3 map to entries 0 to
    // 2, and everything else clears the preview.
    if (row <= 0 || row > m_samples.size()) {
        m_preview->setLines({});
        return;
    }
    m_preview->setLines(TemplateFile::read(m_samples.at(row - 1).path).lines());
}

std::optional<ShippedTemplates::Template> NewTemplateDialog::chosen() const
{
    // Reads the current row without looking at how the dialog ended: after Cancel a selected
    // sample is still returned, so the caller has to check the result of the dialog first.
    const int row = m_list->currentRow();
    if (row <= 0 || row > m_samples.size())
        return std::nullopt;
    return m_samples.at(row - 1);
}
