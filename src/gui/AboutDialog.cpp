/*
 * Builds the About box in its constructor: a raised panel with an icon beside a grid of titles and
 * values, and the OK button below. OK accepts the dialog, while clicks on the two links are passed
 * to MakerLinkOpener. The language is only stored at construction and is used when the home page
 * link is clicked.
 */
#include "AboutDialog.h"

#include "common/MakerLinks.h"
#include "LinkLabel.h"
#include "MakerLinkOpener.h"
#include "WidgetFactory.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QLabel *boldLabel(const char *objectName, const QString &text, QWidget *parent)
{
    QLabel *label = WidgetFactory::label(objectName, text, parent);
    WidgetFactory::setBold(label);
    return label;
}

LinkLabel *linkLabel(const char *objectName, const QString &text, QWidget *parent)
{
    auto *label = new LinkLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}
} // namespace

// CustomizeWindowHint switches off the default title bar hints, so only the title asked for here
// is added and no close button.
AboutDialog::AboutDialog(const QString &versionText, const QString &language, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_language(language)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About"));
    WidgetFactory::setWindowFont(this);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);

    auto *icon = new QLabel(frame);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    // The two links are made ahead of the table because their clicks are connected further down;
    // the other labels need no pointer of their own.
    auto *link7 = linkLabel("Label7", MakerLinks::siteCaption(), frame);
    auto *link9 = linkLabel("Label9", MakerLinks::supportAddress(), frame);
    const struct {
        QLabel *title;
        QLabel *value;
    } rows[] = {
        {WidgetFactory::label("Label1", QStringLiteral("Product Name :"), frame),
         boldLabel("Label2", QStringLiteral("Quorvix"), frame)},
        {WidgetFactory::label("Label3", QStringLiteral("Version :"), frame),
         boldLabel("Label4", versionText, frame)},
        {WidgetFactory::label("HomePage", QStringLiteral("Home Page :"), frame), link7},
        {WidgetFactory::label("Label8", QStringLiteral("Support :"), frame), link9},
    };

    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setVerticalSpacing(14);
    grid->setHorizontalSpacing(16);
    // The icon spans the four rows of the table, so the span has to follow when a row is added or
    // removed.
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    int row = 0;
    for (const auto &[title, value] : rows) {
        grid->addWidget(title, row, 1);
        grid->addWidget(value, row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    // After the loop `row` is 4, the first row below the table. Giving it the stretch keeps the
    // spare height there and the rows together at the top.
    grid->setRowStretch(row, 1);

    auto *ok = WidgetFactory::button("BitBtnOk", QStringLiteral("OK"), this);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    ok->setMinimumWidth(110);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(link7, &LinkLabel::clicked, this, &AboutDialog::Label7Click);
    connect(link9, &LinkLabel::clicked, this, &AboutDialog::Label9Click);
    // The window cannot be resized, and a longer version text does not make it grow.
    setFixedSize(471, 322);
}

void AboutDialog::Label7Click()
{
    MakerLinkOpener::openWebPage(m_language);
}

void AboutDialog::Label9Click()
{
    MakerLinkOpener::openMailLink();
}

void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog's handler would reject the dialog on Esc, so the key is consumed before it gets
    // there. Other keys must still reach that handler, which is what makes Enter click the default
    // button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
