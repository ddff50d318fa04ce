/*
 * Builds a dialog with a single tab page and moves four boolean settings between its check boxes
 * and an AppSettings record held by reference. The record must therefore outlive the dialog.
 * Showing the dialog copies the record into the boxes, and OK copies the boxes back before the
 * dialog closes as accepted. In between, ticking a box changes nothing but the box.
 */
#include "SettingsDialog.h"

#include "settings/AppSettings.h"
#include "TabCaptions.h"
#include "WidgetFactory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QCheckBox *checkBox(const char *objectName, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}
} // namespace

SettingsDialog::SettingsDialog(AppSettings &settings, QWidget *owner)
    : QDialog(owner), m_settings(settings)
{
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    WidgetFactory::setWindowFont(this);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("JvPageControl1"));
    auto *common = new QWidget(pages);
    common->setObjectName(QStringLiteral("TabCommon"));
    pages->addTab(common, QStringLiteral("Common"));
    // Has to come after addTab(): follow() walks the tabs present at the call, so a page added
    // later would get neither a window title nor the event filter that keeps its caption in step.
    TabCaptions::follow(pages);

    auto *confirmations = new QGroupBox(QStringLiteral("Confirmations"), common);
    confirmations->setObjectName(QStringLiteral("GroupBoxConfirmations"));
    m_confCompleted =
        checkBox("CheckBoxConfCompleted", QStringLiteral("Process is completed."), confirmations);
    (new QVBoxLayout(confirmations))->addWidget(m_confCompleted);
    m_columnFrom = checkBox(
        "CheckColumnFrom",
        QStringLiteral("Add column \"From\" (information from the message header)"), common);
    m_columnDate = checkBox(
        "CheckColumnDate",
        QStringLiteral("Add column \"Date\" (information from the message header)"), common);
    m_htmlAsText = checkBox("CheckHtmlAsText", QStringLiteral("Read HTML mail as text"), common);

    auto *pageLayout = new QVBoxLayout(common);
    pageLayout->addWidget(confirmations);
    pageLayout->addSpacing(8);
    pageLayout->addWidget(m_columnFrom);
    pageLayout->addWidget(m_columnDate);
    pageLayout->addWidget(m_htmlAsText);
    pageLayout->addStretch(1);

    auto *ok = WidgetFactory::button("BtnOk", QStringLiteral("OK"), this);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    auto *cancel = WidgetFactory::button("BitBtn2", QStringLiteral("Cancel"), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton *button : {ok, cancel})
        button->setMinimumWidth(110);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    // OK goes through BtnOkClick() because the boxes must be copied first; Cancel needs no such
    // step and goes straight to reject().
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::BtnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(599, 522);
}

// Loading here and not in the constructor means that a dialog object shown again after Cancel
// starts from the record, not from the abandoned ticks.
void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadFromSettings();
}

void SettingsDialog::loadFromSettings()
{
    m_confCompleted->setChecked(m_settings.ConfCompleted);
    m_columnFrom->setChecked(m_settings.ShowColumnFrom);
    m_columnDate->setChecked(m_settings.ShowColumnDate);
    m_htmlAsText->setChecked(m_settings.HtmlAsText);
}

void SettingsDialog::BtnOkClick()
{
    m_settings.ConfCompleted = m_confCompleted->isChecked();
    m_settings.ShowColumnFrom = m_columnFrom->isChecked();
    m_settings.ShowColumnDate = m_columnDate->isChecked();
    m_settings.HtmlAsText = m_htmlAsText->isChecked();
    // Comes last, so that code waiting for the accepted result already finds the new values in the
    // record.
    accept();
}
