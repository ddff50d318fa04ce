/*
 * Fills a read-only numbered view with the lines of a message and paints over them what the rules
 * found. show() replaces the text only when it has to, then mark() rebuilds all tints, value
 * highlights and margin marks from the fields; showField() moves to the place of a single field.
 * The code counts on text block n holding m_lines[n], so line numbers in a FieldExplanation serve
 * directly as block numbers.
 */
#include "MessageLinesView.h"

#include "TrialColours.h"

#include <QTextBlock>

namespace {
using Outcome = FieldExplanation::Outcome;

// The text shown for the lines: characters that would break a line in the view take the place of
// one visible character each, so that every line stays one row and the positions of values in it
// stay as they are.
QString shownText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // Replaces one character by one: "a\rb" keeps its length of three, so a value starting at
    // position 2 still starts at "b".
    for (QChar &c : text) {
        const char16_t code = c.unicode();
        if (code == u'\r' || code == u'\f' || code == u'\v' || code == 0x2028 || code == 0x2029 ||
            code == 0x0085)
            c = QChar(0x21b5); // ↵
    }
    return text;
}

QTextEdit::ExtraSelection lineTint(const QTextDocument &document, qsizetype line,
                                   const QColor &colour)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document.findBlockByNumber(static_cast<int>(line)));
    selection.format.setBackground(TrialColours::tint(colour));
    // The cursor selects no text; this property stretches the background over the full row, so an
    // empty line is tinted too.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    return selection;
}

QTextEdit::ExtraSelection valueSpan(const QTextDocument &document, const FieldExplanation &field)
{
    const QTextBlock block = document.findBlockByNumber(static_cast<int>(field.messageLine));
    // The length of a block includes its separator, hence the minus one. Both ends are clamped to
    // the text: in "Name: Bob" (9 characters) a value at 6 with length 5 would end at 11 and is
    // cut to 9, which marks "Bob".
    const int length = block.length() - 1;
    const int start = std::clamp(static_cast<int>(field.valueStart), 0, length);
    const int end = std::clamp(start + static_cast<int>(field.valueLength), start, length);
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.cursor.setPosition(block.position() + start);
    selection.cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    selection.format.setBackground(TrialColours::value());
    selection.format.setFontWeight(QFont::Bold);
    return selection;
}
} // namespace

MessageLinesView::MessageLinesView(QWidget *parent) : NumberedTextEdit(parent)
{
    setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own and would overwrite
    // these.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
}

void MessageLinesView::show(const QStringList &lines, const QList<FieldExplanation> &fields)
{
    // Keeping unchanged text preserves the scroll position and selection, which setPlainText()
    // would reset. The second test refills the view when the document was emptied without m_lines
    // being cleared.
    if (lines != m_lines || document()->isEmpty() != lines.isEmpty()) {
        m_lines = lines;
        setPlainText(shownText(lines));
    }
    mark(fields);
}

void MessageLinesView::clearLines()
{
    // Emptied together with the text, so that a later show() with the same lines sees a difference
    // and fills the view again.
    m_lines.clear();
    clear();
    setExtraSelections({});
    setLineMarks({});
}

void MessageLinesView::mark(const QList<FieldExplanation> &fields)
{
    const QTextDocument &text = *document();
    const auto valid = [this](qsizetype line) {
        return line >= 0 && line < m_lines.size();
    };
    QList<QTextEdit::ExtraSelection> tints;
    QList<QTextEdit::ExtraSelection> values;
    QHash<int, QColor> marks;
    for (const FieldExplanation &field : fields) {
        if (valid(field.contextMessageLine)) {
            tints.append(lineTint(text, field.contextMessageLine, TrialColours::context()));
            // There is one mark per line, so a later insert for the same line replaces the colour,
            // while tints pile up in the list. Within one field the message line is inserted last
            // and wins over the context line.
            marks.insert(static_cast<int>(field.contextMessageLine), TrialColours::context());
        }
        if (!valid(field.messageLine))
            continue;
        // NoRawLine is coloured like Found and its value is highlighted as well; the remaining
        // outcomes get the halfway colour and no value.
        const bool found = field.outcome == Outcome::Found || field.outcome == Outcome::NoRawLine;
        const QColor colour = found ? TrialColours::found() : TrialColours::halfway();
        tints.append(lineTint(text, field.messageLine, colour));
        marks.insert(static_cast<int>(field.messageLine), colour);
        if (found && field.valueStart >= 0)
            values.append(valueSpan(text, field));
    }
    // The values are drawn over the tints of their lines.
    setExtraSelections(tints + values);
    setLineMarks(std::move(marks));
}

void MessageLinesView::showField(const FieldExplanation &field)
{
    if (field.messageLine >= 0 && field.messageLine < m_lines.size()) {
        // Without a usable span, zeros are passed and the cursor just goes to the start of the
        // line. The context line is used only when the field has no valid message line.
        const bool span = field.valueStart >= 0 && field.valueLength > 0;
        showLine(static_cast<int>(field.messageLine), span ? static_cast<int>(field.valueStart) : 0,
                 span ? static_cast<int>(field.valueLength) : 0);
    } else if (field.contextMessageLine >= 0 && field.contextMessageLine < m_lines.size()) {
        showLine(static_cast<int>(field.contextMessageLine));
    }
}
