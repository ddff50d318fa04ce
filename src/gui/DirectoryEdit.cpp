/*
 * Joins a line edit and a browse button into one field. The line edit holds the only copy of the
 * text, so typing, setText() and browsing all report through its change signal.
 */
#include "DirectoryEdit.h"

#include "common/Prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

DirectoryEdit::DirectoryEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("DirectoryEditText"));
    m_button->setObjectName(QStringLiteral("DirectoryEditButton"));
    m_button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_button->setToolTip(QStringLiteral("Browse"));
    m_button->setMinimumWidth(50);
    // Reachable with Tab, but a click leaves the focus where it was.
    m_button->setFocusPolicy(Qt::TabFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to the whole widget goes to the text field.
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textChanged, this, &DirectoryEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

QString DirectoryEdit::text() const
{
    return m_edit->text();
}

void DirectoryEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void DirectoryEdit::browse()
{
    if (!m_prompter)
        return;
    // A blank field, spaces included, starts the dialog in the home folder.
    const QString start = text().trimmed().isEmpty() ? QDir::homePath() : text();
    // Without a chosen folder the text stays as it was.
    if (auto folder = m_prompter->chooseFolder(m_dialogText, start))
        setText(QDir::toNativeSeparators(*folder));
}
