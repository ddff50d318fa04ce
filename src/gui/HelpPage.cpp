/*
 * Shows three large buttons in a centred row and carries out their clicks: two hand over to
 * MakerLinkOpener, the third opens a modal About box. The window context given at construction is
 * kept, because the slots take the language from it when a button is clicked.
 */
#include "HelpPage.h"

#include "AboutDialog.h"
#include "common/AppInfo.h"
#include "MakerLinkOpener.h"
#include "ModalDialog.h"
#include "settings/AppSettings.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The icon comes from the parent's style, so `parent` must not be null. The new button belongs to
// it and is freed with it.
QToolButton *bigButton(const char *objectName, const QString &text, QStyle::StandardPixmap icon,
                       QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(160, 120);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

HelpPage::HelpPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabHelp"));

    auto *web = bigButton("ButtonWeb", QStringLiteral("Web page"), QStyle::SP_DriveNetIcon, this);
    auto *mail = bigButton("ButtonEMail", QStringLiteral("E-mail us"),
                           QStyle::SP_FileDialogContentsView, this);
    auto *about =
        bigButton("ButtonAbout", QStringLiteral("About"), QStyle::SP_MessageBoxInformation, this);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QToolButton *button : {web, mail, about}) {
        row->addWidget(button);
        row->addSpacing(24);
    }
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    // One part of the spare height goes above the row and two below: of 300 spare pixels, 100 lie
    // above and 200 below.
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);

    connect(web, &QToolButton::clicked, this, &HelpPage::ButtonWebClick);
    connect(mail, &QToolButton::clicked, this, &HelpPage::ButtonEMailClick);
    connect(about, &QToolButton::clicked, this, &HelpPage::ButtonAboutClick);
}

void HelpPage::ButtonWebClick()
{
    MakerLinkOpener::openWebPage(m_context.settings.Language);
}

void HelpPage::ButtonEMailClick()
{
    MakerLinkOpener::openMailLink();
}

void HelpPage::ButtonAboutClick()
{
    // The parent is the top-level window, not this page. The box is a local object and is gone
    // when the slot returns, so it must have been closed by then.
    AboutDialog about(AppInfo::versionText(), m_context.settings.Language, window());
    ModalDialog::exec(about, m_context);
}
