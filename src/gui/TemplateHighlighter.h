#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours a template as the rules read it, through the rules' own split of a line (RuleLine):
// the "{{" and "}}" markers, the field name, the left text before the markers and the right text
// after them, each in a colour of its own (with a tinted background, so that blanks, which count,
// show); the context line before a rule that is only its field; markers in the wrong order as a
// fault.
class TemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit TemplateHighlighter(QTextDocument *document);

    // The formats, for a legend and for tests.
    const QTextCharFormat &leftFormat() const { return m_left; }
    const QTextCharFormat &rightFormat() const { return m_right; }
    const QTextCharFormat &fieldFormat() const { return m_field; }
    const QTextCharFormat &markerFormat() const { return m_marker; }
    const QTextCharFormat &contextFormat() const { return m_context; }

protected:
    void highlightBlock(const QString &text) override;

private:
    // Whether `text`, the line before a rule line, is that rule's context line.
    static bool isContextLine(const QString &text, const QTextBlock &next);
    // A change of a line can make the line before it a context line, or no longer one.
    void recolourLineBefore(int position);

    QTextCharFormat m_left;
    QTextCharFormat m_right;
    QTextCharFormat m_field;
    QTextCharFormat m_marker;
    QTextCharFormat m_context;
    QTextCharFormat m_fault;
};
