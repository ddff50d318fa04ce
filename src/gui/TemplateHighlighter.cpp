/*
 * Paints a template line by line: a line that RuleLine can split is coloured by offsets worked out
 * from its parts, any other is tested as the context line of the line below it. That test looks
 * ahead, so a change has to recolour the line above as well, which the connection in the
 * constructor does.
 */
#include "TemplateHighlighter.h"

#include "rules/RuleLine.h"
#include "rules/RuleList.h"

#include <QTextDocument>

namespace {
QTextCharFormat charFormat(const QColor &text, const QColor &background, bool bold = false)
{
    QTextCharFormat result;
    result.setForeground(text);
    if (background.isValid())
        result.setBackground(background);
    if (bold)
        result.setFontWeight(QFont::Bold);
    return result;
}

constexpr int kMarker = 2; // the length of "{{" and of "}}"
} // namespace

TemplateHighlighter::TemplateHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document),
      m_left(charFormat(QColor(0x1b, 0x5e, 0x20), QColor(0xdc, 0xf0, 0xdc))),
      m_right(charFormat(QColor(0x8a, 0x3b, 0x00), QColor(0xfb, 0xe3, 0xcc))),
      m_field(charFormat(QColor(0x0d, 0x3c, 0x9e), {}, true)),
      m_marker(charFormat(QColor(0x75, 0x75, 0x75), {}, true)),
      m_context(charFormat(QColor(0x5e, 0x2a, 0x84), QColor(0xec, 0xe2, 0xf4)))
{
    m_context.setFontItalic(true);
    m_fault.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_fault.setUnderlineColor(Qt::red);
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int, int) { recolourLineBefore(position); });
}

bool TemplateHighlighter::isContextLine(const QString &text, const QTextBlock &next)
{
    // The pair becomes a small rule list and index 1, the lower line, is asked for its context
    // line. The last line of a text has no line below it and is never one.
    return next.isValid() && RuleList({text, next.text()}).contextLine(1).has_value();
}

void TemplateHighlighter::recolourLineBefore(int position)
{
    const QTextBlock before = document()->findBlock(position).previous();
    if (before.isValid())
        rehighlightBlock(before);
}

void TemplateHighlighter::highlightBlock(const QString &text)
{
    const std::optional<RuleLine> rule = RuleLine::split(text);
    if (!rule) {
        if (isContextLine(text, currentBlock().next()))
            setFormat(0, static_cast<int>(text.size()), m_context);
        return;
    }
    // For "ab{{X}}c" the length is 8, open 2, rightStart 7 and close 5, so the field is the one
    // character at 4.
    const int length = static_cast<int>(text.size());
    const int open = static_cast<int>(rule->left().size());
    const int rightStart = length - static_cast<int>(rule->right().size());
    const int close = rightStart - kMarker;
    setFormat(0, open, m_left);
    setFormat(rightStart, length - rightStart, m_right);
    if (close < open) {
        // "}}" before "{{": no field name; the rules read the line as its split says.
        setFormat(open, kMarker, m_marker);
        setFormat(close, kMarker, m_marker);
        // setFormat() replaces a whole format, so the underline is merged into each character's
        // own to keep the colours beneath.
        for (int i = 0; i < length; ++i) {
            QTextCharFormat merged = this->format(i);
            merged.merge(m_fault);
            setFormat(i, 1, merged);
        }
        return;
    }
    setFormat(open, kMarker, m_marker);
    setFormat(open + kMarker, close - open - kMarker, m_field);
    setFormat(close, kMarker, m_marker);
}
