/*
 * Lays out a fixed-size Yes/No window with its icons hidden, and picks the icon only when the
 * window is shown. showEvent() compares the caption with two English words, so the creator has to
 * set it untranslated and before showing. The answer comes back as the ordinary QDialog result.
 */
#include "MessageDialog.h"

#include "common/MessageTranslator.h"
#include "WidgetFactory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

MessageDialog::MessageDialog(const MessageTranslator &translator, QWidget *owner)
    : QDialog(owner), m_translator(translator),
      m_label(WidgetFactory::label("Label", QStringLiteral("Label"), this))
{
    setObjectName(QStringLiteral("FormMyMessageDlg"));
    setWindowTitle(QStringLiteral("MyMessageDlg"));
    WidgetFactory::setWindowFont(this);

    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_images[i] = new QLabel(this);
        m_images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_images[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(48, 48));
        m_images[i]->setFixedSize(61, 60);
        m_images[i]->setAlignment(Qt::AlignCenter);
        m_images[i]->hide();
        // The images share one cell, so whichever is made visible appears in the same place beside
        // the text.
        grid->addWidget(m_images[i], 0, 0, Qt::AlignTop);
    }
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(700);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_label, 0, 1);
    // Hidden labels take no room in a layout; the minimum width keeps the text from moving left
    // when no icon is shown.
    grid->setColumnMinimumWidth(0, 61);
    grid->setColumnStretch(1, 1);

    auto *yes = WidgetFactory::button("BitBtnYes", QStringLiteral("Yes"), this);
    // Enter answers Yes; Escape rejects through QDialog, the same result as No.
    yes->setDefault(true);
    auto *no = WidgetFactory::button("BitBtnNo", QStringLiteral("No"), this);
    for (QPushButton *button : {yes, no})
        button->setMinimumWidth(110);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(790, 131);
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    translateCaptionAndShowIcon();
}

void MessageDialog::translateCaptionAndShowIcon()
{
    // Read once before the loop, so a title translated in one pass is not compared in the next.
    // With "Information" the second pair matches: the title is translated and m_images[1] appears.
    const QString caption = windowTitle();
    for (const auto &[english, image] : {std::pair{QStringLiteral(QT_TR_NOOP("Confirm")), 0},
                                         std::pair{QStringLiteral(QT_TR_NOOP("Information")), 1}}) {
        if (caption == english) {
            setWindowTitle(m_translator.translate(english));
            m_images[image]->show();
        }
    }
}
