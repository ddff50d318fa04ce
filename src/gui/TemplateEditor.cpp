#include "TemplateEditor.h"

#include "TemplateHighlighter.h"

#include <QTextBlock>

TemplateEditor::TemplateEditor(QWidget *parent)
    : NumberedTextEdit(parent), m_highlighter(new TemplateHighlighter(document()))
{
    // Blanks count in a rule; tabs are shown as wide as four of them.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
}

void TemplateEditor::setLines(const QStringList &lines)
{
    // setPlainText() starts a text of its own, with nothing to undo.
    setPlainText(lines.join(QLatin1Char('\n')));
    document()->setModified(false);
}

QStringList TemplateEditor::lines() const
{
    const QTextDocument &text = *document();
    if (text.isEmpty())
        return {};
    QStringList result;
    result.reserve(text.blockCount());
    // A block's own text, not toPlainText(), which turns no-break spaces into blanks.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

QString TemplateEditor::line(int line) const
{
    return document()->findBlockByNumber(line).text();
}
