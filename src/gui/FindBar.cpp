/*
 * Builds a one-row search strip and runs its searches in the text view it was last given. Return,
 * Next and Previous all end in find(), which starts at the view's cursor and selects the match
 * there, so each match is the starting point of the next search. The view is held by a guarded
 * pointer that turns null when the view is destroyed; find() then reports no match.
 */
#include "FindBar.h"

#include "common/MessageTranslator.h"
#include "WidgetFactory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

FindBar::FindBar(const MessageTranslator &translator, QWidget *parent)
    : QWidget(parent), m_translator(translator), m_edit(new QLineEdit(this)),
      m_notFound(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    m_edit->setObjectName(QStringLiteral("EditFind"));
    m_edit->setClearButtonEnabled(true);
    auto *label = WidgetFactory::label("LabelFind", QStringLiteral("Find:"), this);
    label->setBuddy(m_edit);
    auto *next = WidgetFactory::button("FindNextBtn", QStringLiteral("Next"), this);
    auto *previous = WidgetFactory::button("FindPreviousBtn", QStringLiteral("Previous"), this);
    auto *close = WidgetFactory::button("FindCloseBtn", QString(), this);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setFlat(true);
    close->setToolTip(QStringLiteral("Close the find bar"));
    m_notFound->setStyleSheet(QStringLiteral("color: #b00020;"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(next);
    layout->addWidget(previous);
    layout->addWidget(m_notFound);
    layout->addWidget(close);

    connect(m_edit, &QLineEdit::returnPressed, this, [this] { find(); });
    // "Not found" belongs to the text just searched, so the first edit removes it.
    connect(m_edit, &QLineEdit::textChanged, m_notFound, &QLabel::clear);
    connect(next, &QPushButton::clicked, this, [this] { find(); });
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void FindBar::start()
{
    // Without a usable selection the field keeps the text of the last search.
    if (m_target) {
        const QString selected = m_target->textCursor().selectedText();
        // A selection across lines holds U+2029 where each line ends.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
            m_edit->setText(selected);
    }
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

bool FindBar::hasFocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return isVisible() && focus && isAncestorOf(focus);
}

bool FindBar::find(bool backward)
{
    const QString text = m_edit->text();
    if (!m_target || text.isEmpty()) {
        showFound(false);
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextDocument *document = m_target->document();
    // With a selection, the search starts behind it, or before it when going backward, so
    // repeating it does not find the selected match again.
    QTextCursor found = document->find(text, m_target->textCursor(), flags);
    if (found.isNull()) {
        // Second try from the far end: a new cursor stands at position 0, the start for a forward
        // search. In "ab ab" with the second "ab" selected, the first try finds nothing and this
        // one selects the first. A sole occurrence finds itself again and still counts as found.
        QTextCursor from(document);
        if (backward)
            from.movePosition(QTextCursor::End);
        found = document->find(text, from, flags);
    }
    showFound(!found.isNull());
    if (found.isNull())
        return false;
    m_target->setTextCursor(found);
    m_target->centerCursor();
    return true;
}

void FindBar::showFound(bool found)
{
    m_notFound->setText(found ? QString() : m_translator.translate(QStringLiteral("Not found")));
}
